/*
 * Turns the report of a finished render into the text its user reads: a summary line and, when the
 * level went too high, a warning. Both rest on the same two questions, whether samples rose above
 * full scale and whether the format keeps them, so they cannot contradict each other.
 */
#include "Summary.h"
#include "Numbers.h"

namespace render
{
namespace
{
bool aboveFullScale (const RenderReport& report) { return report.levels.samplesAboveFullScale() > 0; }
} // namespace

juce::String dbfsText (float gain)
{
    // The logarithm has no finite value at zero, so silence is answered before it.
    if (gain <= 0.0f)
        return "-inf dBFS";
    const double decibels = 20.0 * std::log10 ((double) gain);
    const auto text = juce::String (decibels, 1);
    // The plus sign starts at 0.05, where one decimal first rounds to 0.1. A gain of 2 reads "+6.0
    // dBFS", 0.5 reads "-6.0 dBFS", and 0.999 would read "-0.0" but for the replacement.
    return (decibels >= 0.05 ? "+" : "") + (text == "-0.0" ? juce::String ("0.0") : text) + " dBFS";
}

bool clipped (const RenderReport& report)
{
    return aboveFullScale (report) && ! keepsPeaksAboveFullScale (report.format);
}

juce::String summaryLine (const RenderReport& report)
{
    juce::String line;
    line << report.output.getFullPathName() << ": " << formatSeconds (report.seconds) << " s, "
         << formatNumber (report.sampleRate) << " Hz, " << describe (report.format) << ", peak "
         << dbfsText (report.levels.peak()) << ", RMS " << dbfsText (report.levels.rms()) << ", ";

    // The order matters: a clipped render is above full scale too, so the second test alone would
    // call it unclipped.
    if (clipped (report))
        line << "CLIPPED";
    else if (aboveFullScale (report))
        line << "above full scale, not clipped";
    else
        line << "not clipped";

    return line << ", seed " << juce::String (report.seed);
}

std::optional<juce::String> overFullScaleWarning (const RenderReport& report)
{
    if (! aboveFullScale (report))
        return std::nullopt;

    juce::String text;
    text << report.output.getFileName() << " peaks at " << dbfsText (report.levels.peak()) << "; ";
    if (clipped (report))
        text << report.levels.samplesAboveFullScale() << " samples above full scale were clipped in the "
             << describe (report.format) << ". --format wav32f keeps them; lower Mix, Feedback or Space for less level";
    else
        text << "the " << describe (report.format) << " keeps it, but turn it down before playing or converting it";
    return text;
}
} // namespace render
