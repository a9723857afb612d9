#pragma once

#include "LevelMeter.h"
#include "OutputFormat.h"

#include <optional>

namespace render
{
// What one finished render tells its user.
struct RenderReport
{
    juce::File output;
    double seconds = 0.0;
    double sampleRate = 0.0;
    OutputFormat format = defaultOutputFormat;
    juce::int64 seed = 0;
    LevelMeter levels;
};

// A level as it reads on a meter: "-3.1 dBFS", "+2.0 dBFS", "-inf dBFS".
juce::String dbfsText (float gain);

// Whether the file holds the output with its peaks cut off at full scale.
bool clipped (const RenderReport& report);

// One line: file, duration, rate, format, peak, RMS, clipped or not, seed.
juce::String summaryLine (const RenderReport& report);

// When the output went above full scale: what happened to it and what to do about it.
std::optional<juce::String> overFullScaleWarning (const RenderReport& report);
} // namespace render
