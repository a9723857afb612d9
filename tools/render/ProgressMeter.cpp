/*
 * Adds up the progress of several renders in one atomic count of whole microseconds, which the
 * display reads at any time.
 */
#include "ProgressMeter.h"

#include <cmath>

namespace render
{
ProgressMeter::ProgressMeter (double totalAudioSeconds) : total (totalAudioSeconds) {}

ProgressCallback ProgressMeter::callbackFor (double renderSeconds)
{
    // The share is cumulative, so only the growth since the last call is added: for a 10 s render,
    // shares 0.25 and 0.5 add 2,500,000 each. Each callback keeps its own last value and captures
    // the meter, which must outlive it.
    return [this, renderSeconds, reported = (juce::int64) 0] (double share) mutable
    {
        const auto now = (juce::int64) std::llround (share * renderSeconds * 1.0e6);
        renderedMicroseconds += now - reported;
        reported = now;
    };
}

double ProgressMeter::renderedSeconds() const { return (double) renderedMicroseconds.load() * 1.0e-6; }

juce::String ProgressMeter::describe (double elapsedSeconds) const
{
    const double done = renderedSeconds();
    const int percent = total > 0.0 ? juce::jlimit (0, 100, (int) std::floor (100.0 * done / total)) : 100;

    juce::String text;
    text << percent << "%";
    if (elapsedSeconds > 0.0 && done > 0.0)
        text << ", " << juce::String (done / elapsedSeconds, 1) << "x real time";
    return text;
}
} // namespace render
