#pragma once

#include "OutputFormat.h"
#include "engine/DRInstructionSet.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <variant>
#include <vector>

namespace render
{
// A parameter change that waits until the render reaches a time.
struct TimedText
{
    double seconds = 0.0;
    juce::String assignment; // "Name=value", read against the processor later
};

// What the command line asks for. Parameter assignments stay text here: reading them needs
// the processor, and the command line can be checked without one.
struct RenderOptions
{
    bool showHelp = false;
    bool listPresets = false;
    bool demo = false;
    juce::StringArray inputPaths;
    juce::String outputPath;    // one input's output file
    juce::String outputFolder;  // or the folder that takes every input's output
    juce::String namePattern = "{input}"; // the outputs' names in that folder (OutputNames.h)
    bool overwrite = false;     // whether a render may replace a file in that folder
    std::optional<int> jobs;    // renders at once; the usable processors when not given
    std::optional<OutputFormat> format; // as asked; formatOf() says what is written
    std::optional<int> preset;  // the factory preset to start from, by its place in the bank
    juce::String statePath;     // a saved state to load before the render (after the preset)
    juce::String saveStatePath; // where the state goes after the render
    std::optional<juce::int64> seed;
    juce::String screenshotPath; // a PNG of the editor after the render, if given
    std::optional<int> screenshotWidth; // its width in pixels; the stored window width otherwise
    juce::StringArray assignments;
    std::vector<TimedText> timedAssignments;
    int blockSize = 512;
    double tailSeconds = 2.0;
    std::optional<double> sampleRate;   // the demo's; a file keeps its own
    std::optional<double> lengthLimit;  // seconds of input to render
    std::optional<DRInstructionSet> instructionSet; // the hot loops' copy; the processor's best otherwise
};

inline constexpr double defaultDemoRate = 48000.0;
inline constexpr double defaultDemoSeconds = 8.0;

// The format asked for, or the one the output file's name implies, or the default.
OutputFormat formatOf (const RenderOptions& options);

// The options, or a message that says what is wrong with the arguments.
std::variant<RenderOptions, juce::String> parseCommandLine (const juce::StringArray& arguments);
} // namespace render
