/*
 * Keeps running totals over successive buffers, so levels can be read at any point without storing
 * audio.
 */
#include "LevelMeter.h"

#include <cmath>

namespace render
{
void LevelMeter::add (const juce::AudioBuffer<float>& buffer, int numSamples)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        const auto* data = buffer.getReadPointer (channel);
        for (int i = 0; i < numSamples; ++i)
        {
            const float magnitude = std::abs (data[i]);
            peakMagnitude = std::max (peakMagnitude, magnitude);
            // Summed in double, so small samples still count late in a long render.
            sumOfSquares += (double) data[i] * data[i];
            overCount += magnitude > 1.0f ? 1 : 0;
        }
        // Counts per channel, which makes rms() a mean over all channels.
        count += numSamples;
    }
}

float LevelMeter::rms() const
{
    return count > 0 ? (float) std::sqrt (sumOfSquares / (double) count) : 0.0f;
}
} // namespace render
