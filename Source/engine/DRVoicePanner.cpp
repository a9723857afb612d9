#include "engine/DRVoicePanner.h"

#include <juce_core/juce_core.h>

DRVoicePanner::DRVoicePanner()
{
    prepare (44100.0);
}

void DRVoicePanner::prepare (double sampleRate)
{
    // Centred, as at construction: a prepared voice starts the same whatever it played before.
    for (auto* side : { &left, &right })
    {
        side->setCurrentAndTargetValue (1.0f);
        side->reset (sampleRate, glideSeconds);
    }
}

void DRVoicePanner::setPan (float pan)
{
    const float normalised = 0.5f * (juce::jlimit (-1.0f, 1.0f, pan) + 1.0f);

    // Each side is at most half of the boost, so the centre plays both sides at full level.
    constexpr float boost = 2.0f;
    left.setTargetValue (juce::jmin (0.5f, 1.0f - normalised) * boost);
    right.setTargetValue (juce::jmin (0.5f, normalised) * boost);
}

void DRVoicePanner::jumpTo (float pan)
{
    setPan (pan);
    for (auto* side : { &left, &right })
        side->setCurrentAndTargetValue (side->getTargetValue());
}

void DRVoicePanner::nextGains (float* leftGains, float* rightGains, int numSamples)
{
    left.next (leftGains, numSamples);
    right.next (rightGains, numSamples);
}
