#include "engine/DRResamplerManager.h"

#include "engine/DRPlayhead.h"

#include <algorithm>
#include <cmath>

namespace
{
// Ratios closer than this sound the same, so their voices can share one resampler.
constexpr float sameRatioTolerance = 0.01f;
} // namespace

DRResamplerManager::ResamplingMixer::ResamplingMixer()
{
    // A group can hold every voice of the engine at once: all active grains at one ratio plus
    // the tails of those they replaced.
    voices.reserve (DRVoiceMixer::maxInputs);
}

void DRResamplerManager::ResamplingMixer::prepareToPlay (int samplesPerBlockExpected, double sampleRate)
{
    mixer.prepareToPlay (samplesPerBlockExpected, sampleRate);
}

void DRResamplerManager::ResamplingMixer::releaseResources()
{
    mixer.releaseResources();
    mixer.removeAllInputs();
}

void DRResamplerManager::ResamplingMixer::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    mixer.getNextAudioBlock (info);
}

void DRResamplerManager::ResamplingMixer::attach (DRPlayhead* voice)
{
    mixer.addInputSource (voice);

    if (voices.size() < voices.capacity())
        voices.push_back (voice);
    else
        jassertfalse; // more voices than the engine has
}

void DRResamplerManager::ResamplingMixer::detach (DRPlayhead* voice)
{
    mixer.removeInputSource (voice);
    voices.erase (std::remove (voices.begin(), voices.end(), voice), voices.end());
}

DRResamplerManager::DRResamplerManager()
{
    activeMixers.reserve (numGroups);
    freeMixers.reserve (numGroups);

    while (freeMixers.size() < (size_t) numGroups)
        freeMixers.push_back (std::make_unique<ResamplingMixer>());
}

void DRResamplerManager::prepare (double sampleRate, int blockSize)
{
    for (auto& group : activeMixers)
        freeMixers.push_back (std::move (group));

    activeMixers.clear();

    // An empty request, only to let the resamplers settle on their prepared ratio (see below).
    mixBuffer.setSize (2, juce::jmax (1, blockSize), false, false, true);
    const juce::AudioSourceChannelInfo noSamples (&mixBuffer, 0, 0);

    for (auto& group : freeMixers)
    {
        group->voices.clear();
        group->mixer.removeAllInputs();

        auto& resampler = group->resampler;
        resampler.releaseResources();

        // A resampler sizes its own buffer and its source's block for the ratio it has when it
        // is prepared, and grows them on the audio thread when a later ratio needs more.
        // Preparing every group for the largest ratio makes them big enough for any ratio.
        resampler.setResamplingRatio (maximumRatio);
        resampler.prepareToPlay (blockSize, sampleRate);

        // Its anti-aliasing filter is now set for the largest ratio, but the resampler only
        // recomputes the filter when the ratio differs from the one it last rendered at. One
        // empty render at the largest ratio makes that the last one, so the first real render
        // at any other ratio builds the right filter.
        resampler.getNextAudioBlock (noSamples);
        resampler.flushBuffers();

        resampler.setResamplingRatio (group->ratio);
    }

    mixBuffer.setSize (2, blockSize, false, false, true);
}

bool DRResamplerManager::addVoice (DRPlayhead* voice, float ratio)
{
    for (auto& group : activeMixers)
    {
        if (std::abs (group->ratio - ratio) < sameRatioTolerance)
        {
            group->attach (voice);
            return true;
        }
    }

    if (freeMixers.empty())
        return false;

    auto group = std::move (freeMixers.back());
    freeMixers.pop_back();

    // An idle group still holds the end of whatever it played last.
    group->ratio = ratio;
    group->resampler.flushBuffers();
    group->resampler.setResamplingRatio (ratio);
    group->attach (voice);

    activeMixers.push_back (std::move (group));
    return true;
}

void DRResamplerManager::removeVoice (DRPlayhead* voice)
{
    bool anyEmptied = false;

    for (auto& group : activeMixers)
    {
        group->detach (voice);
        anyEmptied = anyEmptied || group->voices.empty();
    }

    if (anyEmptied)
        releaseEmptyMixers();
}

void DRResamplerManager::releaseEmptyMixers()
{
    for (size_t i = 0; i < activeMixers.size();)
    {
        auto& group = activeMixers[i];

        if (! group->voices.empty())
        {
            ++i;
            continue;
        }

        group->voices.clear();
        group->mixer.removeAllInputs();
        freeMixers.push_back (std::move (group));
        activeMixers.erase (activeMixers.begin() + (std::ptrdiff_t) i);
    }
}

void DRResamplerManager::render (juce::AudioBuffer<float>& grainBuffer, int numSamples)
{
    // The buffer stays at its prepared size and only its first numSamples are used: shrinking it
    // for a short block and growing it again for the next would reallocate.
    if (numSamples > mixBuffer.getNumSamples())
        mixBuffer.setSize (2, numSamples, false, false, true);

    const juce::AudioSourceChannelInfo info (&mixBuffer, 0, numSamples);

    for (auto& group : activeMixers)
    {
        group->resampler.getNextAudioBlock (info);

        // addFrom copies instead of adding while the grain buffer is still marked clear.
        for (int channel = 0; channel < 2; ++channel)
            grainBuffer.addFrom (channel, 0, mixBuffer, channel, 0, numSamples);
    }
}
