/*
 * Blends two stereo signals with a pair of linked gains: setting a proportion only moves their
 * targets, and process advances the gains as samples pass, with a shorter path once both have
 * arrived.
 */
#include "engine/DRDryWetBlend.h"

#include <juce_core/juce_core.h>

namespace
{
// Where a gain stands still, every sample takes its target; only a glide needs values one by one.
constexpr int chunkLength = 256;
} // namespace

DRDryWetBlend::DRDryWetBlend()
{
    // Set before prepare, which settles the gains where they are headed, so a new blend starts
    // fully wet without a glide.
    setWetMixProportion (1.0f);
    prepare (44100.0);
}

void DRDryWetBlend::prepare (double sampleRate)
{
    dryGain.reset (sampleRate, glideSeconds);
    wetGain.reset (sampleRate, glideSeconds);
}

void DRDryWetBlend::setWetMixProportion (float proportion)
{
    const float mix = juce::jlimit (0.0f, 1.0f, proportion);
    // The two targets add up to 1: a proportion of 0.2 gives dry 0.8 and wet 0.2.
    dryGain.setTargetValue (1.0f - mix);
    wetGain.setTargetValue (mix);
}

void DRDryWetBlend::process (const float* const* dry, const float* const* wet, float* const* out, int numSamples)
{
    if (! dryGain.isSmoothing() && ! wetGain.isSmoothing())
    {
        const float dryLevel = dryGain.getTargetValue(), wetLevel = wetGain.getTargetValue();

        for (int channel = 0; channel < 2; ++channel)
        {
            const float* d = dry[channel];
            const float* w = wet[channel];
            float* o = out[channel];
            for (int i = 0; i < numSamples; ++i)
                o[i] = w[i] * wetLevel + d[i] * dryLevel;
        }
        return;
    }

    float dryLevels[chunkLength], wetLevels[chunkLength];

    for (int start = 0; start < numSamples; start += chunkLength)
    {
        // The last chunk may be shorter: 600 samples run as 256, 256 and 88.
        const int length = juce::jmin (chunkLength, numSamples - start);
        // Drawn once per chunk, ahead of the channel loop, so both channels share the same gains
        // and the glide advances once per sample, not twice.
        dryGain.next (dryLevels, length);
        wetGain.next (wetLevels, length);

        for (int channel = 0; channel < 2; ++channel)
        {
            const float* d = dry[channel] + start;
            const float* w = wet[channel] + start;
            float* o = out[channel] + start;
            for (int i = 0; i < length; ++i)
                o[i] = w[i] * wetLevels[i] + d[i] * dryLevels[i];
        }
    }
}
