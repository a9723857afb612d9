#include "engine/DRVoicePanner.h"

#include <cmath>

DRVoicePanner::DRVoicePanner()
{
    prepare (44100.0);
}

void DRVoicePanner::prepare (double sampleRate)
{
    // Centred, as at construction: a prepared voice starts the same whatever it played before.
    left.target = right.target = 1.0f;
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

void DRVoicePanner::jumpTo (float pan)
{
    setPan (pan);
    for (auto* side : { &left, &right })
    {
        side->current = side->target;
        side->countdown = 0;
    }
}

void DRVoicePanner::nextGains (float* leftGains, float* rightGains, int numSamples)
{
    left.next (leftGains, numSamples);
    right.next (rightGains, numSamples);
}

void DRVoicePanner::Glide::reset (double sampleRate, double seconds)
{
    stepsToTarget = (int) std::floor (seconds * sampleRate);
    current = target;
    countdown = 0;
}

void DRVoicePanner::Glide::setTargetValue (float newTarget)
{
    if (newTarget == target)
        return;

    if (stepsToTarget <= 0)
    {
        current = target = newTarget;
        countdown = 0;
        return;
    }

    target = newTarget;
    countdown = stepsToTarget;
    step = (target - current) / (float) countdown;
}

void DRVoicePanner::Glide::next (float* values, int numSamples)
{
    // Every step but the last adds the step; the last lands on the target; then it stays.
    const int stepped = juce::jmin (numSamples, countdown - 1);
    int i = 0;

    for (; i < stepped; ++i)
    {
        current += step;
        values[i] = current;
    }

    countdown -= i;

    if (i < numSamples && countdown > 0)
    {
        countdown = 0;
        current = target;
    }

    for (; i < numSamples; ++i)
        values[i] = target;
}
