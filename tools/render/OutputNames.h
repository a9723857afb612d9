#pragma once

#include "CommandLine.h"

#include <variant>

namespace render
{
// The file each input is rendered into: --out for a single input, otherwise the input's name
// with the format's extension in the --out-dir folder (the demo is named "drissel-demo").
// Inputs are absolute files; juce::File() stands for the demo. Refused, with the reason, when
// two inputs would write the same file or an output would replace an input.
std::variant<juce::Array<juce::File>, juce::String> outputFilesFor (const juce::Array<juce::File>& inputs,
                                                                    const RenderOptions& options,
                                                                    const juce::File& workingDirectory);
} // namespace render
