#pragma once

#include "shell/DRProcessor.h"

#include <optional>

namespace render
{
// Draws the plug-in window of the processor, as it looks after the audio it has processed,
// into a PNG file at the window's stored size, or `width` pixels wide (the height follows the
// window's fixed aspect ratio) without changing what the processor stores. Nothing is shown on
// screen. The reason when the file could not be written.
std::optional<juce::String> writeEditorScreenshot (DRProcessor& processor, const juce::File& target,
                                                   std::optional<int> width = std::nullopt);
} // namespace render
