#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace render
{
// How many whole frames the data chunk of a WAV file really holds: the bytes from the chunk's
// start to the end of the file, in frames of the format chunk's size. A damaged or cut file
// can declare far more than that; the reader would make up the rest as silence. Nothing when
// the file is not a WAV file whose chunks can be walked to its data.
std::optional<juce::int64> framesHeldByWav (const juce::File& file);
} // namespace render
