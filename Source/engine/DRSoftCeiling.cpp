/*
 * Limits a buffer in place, each sample by itself with no state kept between calls, so block
 * boundaries do not matter.
 */
#include "engine/DRSoftCeiling.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

void DRSoftCeiling::apply (float* samples, int numSamples) const
{
    // Almost always nothing reaches the threshold: one vectorised scan finds that out.
    const auto range = juce::FloatVectorOperations::findMinAndMax (samples, numSamples);
    if (juce::jmax (-range.getStart(), range.getEnd()) <= threshold)
        return;

    const float room = ceiling - threshold;

    for (int i = 0; i < numSamples; ++i)
    {
        const float magnitude = std::abs (samples[i]);
        // With threshold 0.8 and ceiling 1.0, an input of 1.0 becomes 0.8 + 0.2 * tanh (1), about
        // 0.952.
        if (magnitude > threshold)
            samples[i] = std::copysign (threshold + room * std::tanh ((magnitude - threshold) / room), samples[i]);
    }
}
