#pragma once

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
    bool demo = false;
    juce::String inputPath;
    juce::String outputPath;
    juce::String screenshotPath; // a PNG of the editor after the render, if given
    juce::StringArray assignments;
    std::vector<TimedText> timedAssignments;
    int blockSize = 512;
    double tailSeconds = 2.0;
    std::optional<double> sampleRate;   // the demo's; a file keeps its own
    std::optional<double> lengthLimit;  // seconds of input to render
};

inline constexpr double defaultDemoRate = 48000.0;
inline constexpr double defaultDemoSeconds = 8.0;

// The options, or a message that says what is wrong with the arguments.
std::variant<RenderOptions, juce::String> parseCommandLine (const juce::StringArray& arguments);
} // namespace render
