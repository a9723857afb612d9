#pragma once

#include "CommandLine.h"

#include <variant>

namespace render
{
// The file each input is rendered into: --out for a single input, otherwise a name made from
// the --name pattern with the format's extension in the --out-dir folder. The pattern's fields:
//   {input}    the input's name without its extension ("drissel-demo" for the demo)
//   {preset}   the --preset's name        {state}  the --state file's name without extension
//   {settings} the --set values, "Size=500,Pitch=+7"  {seed}  the seed of the render
// (an absent one reads "none"); the default pattern is "{input}". Inputs are absolute files;
// juce::File() stands for the demo. Refused, with the reason, when two inputs would write the
// same file, an output would replace an input, or, without --overwrite, a file already in the
// folder: a batch never silently replaces what an earlier one wrote.
std::variant<juce::Array<juce::File>, juce::String> outputFilesFor (const juce::Array<juce::File>& inputs,
                                                                    const RenderOptions& options,
                                                                    const juce::File& workingDirectory,
                                                                    juce::int64 seed = 0);
} // namespace render
