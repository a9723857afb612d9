#include "engine/DRSoftCeiling.h"

#include <cmath>

void DRSoftCeiling::apply (float* samples, int numSamples) const
{
    const float room = ceiling - threshold;

    for (int i = 0; i < numSamples; ++i)
    {
        const float magnitude = std::abs (samples[i]);
        if (magnitude > threshold)
            samples[i] = std::copysign (threshold + room * std::tanh ((magnitude - threshold) / room), samples[i]);
    }
}
