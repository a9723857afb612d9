/*
 * Scans channel by channel and stops at the first infinity or NaN; a buffer without samples
 * passes.
 */
#include "BufferChecks.h"

#include <cmath>

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (channel, i)))
                return false;
    return true;
}
