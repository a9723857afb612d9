#include "engine/DRVoicePanner.h"

DRVoicePanner::DRVoicePanner()
{
    prepare (44100.0);
}

void DRVoicePanner::prepare (double sampleRate)
{
    left.reset (sampleRate, glideSeconds);
    right.reset (sampleRate, glideSeconds);
}

void DRVoicePanner::setPan (float pan)
{
    const float normalised = 0.5f * (juce::jlimit (-1.0f, 1.0f, pan) + 1.0f);

    // Each side is at most half of the boost, so the centre plays both sides at full level.
    constexpr float boost = 2.0f;
    left.setTargetValue (juce::jmin (0.5f, 1.0f - normalised) * boost);
    right.setTargetValue (juce::jmin (0.5f, normalised) * boost);
}

void DRVoicePanner::nextGains (float* leftGains, float* rightGains, int numSamples)
{
    for (int i = 0; i < numSamples; ++i)
    {
        leftGains[i] = left.getNextValue();
        rightGains[i] = right.getNextValue();
    }
}
