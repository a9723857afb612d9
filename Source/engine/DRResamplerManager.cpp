#include "engine/DRResamplerManager.h"

#include "engine/DRPlayhead.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Ratios closer than this sound the same, so their voices can share one resampler.
constexpr float sameRatioTolerance = 0.01f;
} // namespace

DRResamplerManager::ResamplingMixer::ResamplingMixer()
{
    // The voices know at no cost what looking at the samples would cost the resampler.
    resampler.takeSilenceFrom (&renderedSilence);

    // A group can hold every voice of the engine at once: all active grains at one ratio plus
    // the tails of those they replaced.
    voices.reserve (DRVoiceMixer::maxInputs);
}

// The voices need no preparing: they are prepared by the engine, for any request.
void DRResamplerManager::ResamplingMixer::prepareToPlay (int, double) {}

void DRResamplerManager::ResamplingMixer::releaseResources()
{
    mixer.removeAllInputs();
}

void DRResamplerManager::ResamplingMixer::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    renderedSilence = ! mixer.render (info);
}

void DRResamplerManager::ResamplingMixer::attach (DRPlayhead* voice)
{
    mixer.addInput (voice);

    if (voices.size() < voices.capacity())
        voices.push_back (voice);
    else
        jassertfalse; // more voices than the engine has
}

void DRResamplerManager::ResamplingMixer::detach (DRPlayhead* voice)
{
    mixer.removeInput (voice);
    voices.erase (std::remove (voices.begin(), voices.end(), voice), voices.end());
}

DRResamplerManager::DRResamplerManager()
{
    activeMixers.reserve (numGroups);
    freeMixers.reserve (numGroups);

    while (freeMixers.size() < (size_t) numGroups)
        freeMixers.push_back (std::make_unique<ResamplingMixer>());
}

void DRResamplerManager::useInstructionSet (DRInstructionSet set)
{
    for (auto* groups : { &activeMixers, &freeMixers })
        for (auto& group : *groups)
            group->resampler.useInstructionSet (set);

    decimator.useInstructionSet (set);
    interpolator.useInstructionSet (set);
}

void DRResamplerManager::prepare (double sampleRate, int blockSize)
{
    for (auto& group : activeMixers)
        freeMixers.push_back (std::move (group));

    activeMixers.clear();

    // All the groups' histories in one block, left uninitialised: a group writes its own when it
    // is first used, and the pages of the groups that stay idle are never touched.
    const auto historySize = (size_t) DRBandLimitedResampler::historySizeFor (blockSize, maximumRatio);
    histories.allocate (2 * (size_t) numGroups * historySize, false);
    size_t index = 0;

    for (auto& group : freeMixers)
    {
        group->voices.clear();
        group->mixer.removeAllInputs();
        group->releaseResources();

        // Every group is sized for the largest ratio, so no ratio it is given later makes it
        // regrow: the resampler's history, and the mixer's block for the most it pulls at once.
        float* left = histories.getData() + index * historySize;
        group->resampler.prepare (blockSize, maximumRatio, left, left + historySize);
        index += 2;
        group->prepareToPlay (group->resampler.getMaxPull(), sampleRate);
    }

    // Room for a block at twice the rate, for the groups that pitch up.
    mixBuffer.setSize (2, 2 * juce::jmax (1, blockSize), false, false, true);
    oversampledSum.setSize (2, 2 * juce::jmax (1, blockSize), false, false, true);
    directSum.setSize (2, juce::jmax (1, blockSize), false, false, true);
    decimator.prepare (juce::jmax (1, blockSize));
    decimatorPlayOut = {};

    // A block of n output samples takes at most n / 2 + 1 samples at half the rate.
    const int halfRateBlock = juce::jmax (1, blockSize) / 2 + 1;
    halfRateSum.setSize (2, halfRateBlock, false, false, true);
    halfRateScratch.setSize (2, halfRateBlock, false, false, true);
    interpolated.setSize (2, 2 * halfRateBlock, false, false, true);
    interpolator.prepare (halfRateBlock);
    interpolator.reset();
    interpolatorPlayOut = {};
    pairHalfPlayed = false;

    const int tailLength = DRBandLimitedResampler::maxDrainLength();
    releasedTails.prepare (tailLength);
    releasedOversampledTails.prepare (tailLength);
    releasedHalfRateTails.prepare (tailLength);
    drainScratch.setSize (2, tailLength, false, false, true);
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
    group->halfRate = rendersAtHalfRate (ratio);
    group->resampler.setRatio (group->halfRate ? 2.0 * (double) ratio : (double) ratio);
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

        releaseGroup (*group);
        freeMixers.push_back (std::move (group));
        activeMixers.erase (activeMixers.begin() + (std::ptrdiff_t) i);
    }
}

void DRResamplerManager::ReleasedTails::prepare (int maxLength)
{
    samples.setSize (2, maxLength, false, false, true);
    samples.clear();
    length = 0;
}

void DRResamplerManager::ReleasedTails::add (const juce::AudioBuffer<float>& tail, int tailLength)
{
    for (int channel = 0; channel < 2; ++channel)
        juce::FloatVectorOperations::add (samples.getWritePointer (channel), tail.getReadPointer (channel), tailLength);

    length = juce::jmax (length, tailLength);
}

bool DRResamplerManager::ReleasedTails::playOnto (juce::AudioBuffer<float>& destination, int startSample, int numSamples)
{
    const int count = juce::jmin (numSamples, length);

    if (count <= 0)
        return false;

    const int rest = length - count;

    for (int channel = 0; channel < 2; ++channel)
    {
        destination.addFrom (channel, startSample, samples, channel, 0, count);

        float* tail = samples.getWritePointer (channel);
        std::memmove (tail, tail + count, sizeof (float) * (size_t) rest);
        juce::FloatVectorOperations::clear (tail + rest, count);
    }

    length = rest;
    return true;
}

bool DRResamplerManager::PlayOut::runs (bool fed, int memoryLength, int count)
{
    if (fed)
    {
        left = memoryLength;
        return true;
    }

    if (left <= 0)
        return false;

    left -= count;
    return true;
}

void DRResamplerManager::releaseGroup (ResamplingMixer& group)
{
    group.voices.clear();
    group.mixer.removeAllInputs();

    // The drain starts at the next sample this manager renders, like every group's output.
    const int written = group.resampler.drain (drainScratch.getWritePointer (0), drainScratch.getWritePointer (1),
                                               drainScratch.getNumSamples());

    auto& tails = group.halfRate                 ? releasedHalfRateTails
        : group.resampler.getOversampling() == 1 ? releasedTails
                                                 : releasedOversampledTails;
    tails.add (drainScratch, written);
}

void DRResamplerManager::renderPart (juce::AudioBuffer<float>& grainBuffer, int start, int numSamples)
{
    // The sum at twice the rate is cleared only when something goes into it or the decimator
    // plays out on it: at unison nothing ever does.
    bool oversampledSumCleared = false;
    const auto clearOversampledSum = [&]
    {
        if (oversampledSumCleared)
            return;
        oversampledSum.setNotClear();
        oversampledSum.clear (0, 2 * numSamples);
        oversampledSumCleared = true;
    };

    bool anyOversampled = false;
    if (releasedOversampledTails.length > 0)
    {
        clearOversampledSum();
        anyOversampled = releasedOversampledTails.playOnto (oversampledSum, 0, 2 * numSamples);
    }
    bool anyDirect = false;

    for (auto& group : activeMixers)
    {
        auto& resampler = group->resampler;

        if (group->halfRate)
            continue;

        if (resampler.getOversampling() == 2)
        {
            clearOversampledSum();
            resampler.process (*group, oversampledSum, 0, numSamples, true);
            anyOversampled = true;
        }
        else if (resampler.getRatio() != 1.0)
        {
            // The groups that filter add their output straight onto their sum.
            if (! anyDirect)
            {
                directSum.setNotClear();
                directSum.clear (0, numSamples);
                anyDirect = true;
            }
            resampler.process (*group, directSum, 0, numSamples, true);
        }
        else
        {
            // A group at ratio 1 lets its voices write the output themselves.
            resampler.process (*group, mixBuffer, 0, numSamples);

            // addFrom copies instead of adding while the grain buffer is still marked clear.
            for (int channel = 0; channel < 2; ++channel)
                grainBuffer.addFrom (channel, start, mixBuffer, channel, 0, numSamples);
        }
    }

    if (anyDirect)
        for (int channel = 0; channel < 2; ++channel)
            grainBuffer.addFrom (channel, start, directSum, channel, 0, numSamples);

    if (! decimatorPlayOut.runs (anyOversampled, DRHalfBandDecimator::getMemoryLength(), numSamples))
        return;

    clearOversampledSum();
    decimator.process (oversampledSum.getArrayOfReadPointers(), mixBuffer.getArrayOfWritePointers(), numSamples);

    for (int channel = 0; channel < 2; ++channel)
        grainBuffer.addFrom (channel, start, mixBuffer, channel, 0, numSamples);
}

void DRResamplerManager::render (juce::AudioBuffer<float>& grainBuffer, int numSamples)
{
    releasedTails.playOnto (grainBuffer, 0, numSamples);

    // The buffers keep their prepared size; a longer block than prepared is rendered in parts
    // rather than growing them on the audio thread.
    const int partLimit = mixBuffer.getNumSamples() / 2;

    for (int start = 0; start < numSamples; start += partLimit)
    {
        const int length = juce::jmin (partLimit, numSamples - start);
        renderPart (grainBuffer, start, length);
        renderHalfRate (grainBuffer, start, length);
    }
}

void DRResamplerManager::renderHalfRate (juce::AudioBuffer<float>& grainBuffer, int start, int numSamples)
{
    int done = 0;

    if (pairHalfPlayed && numSamples > 0)
    {
        if (pairRest[0] != 0.0f || pairRest[1] != 0.0f)
            for (int channel = 0; channel < 2; ++channel)
                grainBuffer.addSample (channel, start, pairRest[channel]);

        pairHalfPlayed = false;
        done = 1;
    }

    const int wanted = numSamples - done;
    if (wanted <= 0)
        return;

    const int pairs = (wanted + 1) / 2;
    pairHalfPlayed = 2 * pairs > wanted;
    pairRest[0] = pairRest[1] = 0.0f;

    halfRateSum.setNotClear();
    halfRateSum.clear (0, pairs);
    bool any = releasedHalfRateTails.playOnto (halfRateSum, 0, pairs);

    for (auto& group : activeMixers)
    {
        if (! group->halfRate)
            continue;

        any = true;
        auto& resampler = group->resampler;

        if (resampler.getRatio() != 1.0)
        {
            resampler.process (*group, halfRateSum, 0, pairs, true);
        }
        else
        {
            // An octave down exactly: the voices' own samples, one per pair.
            resampler.process (*group, halfRateScratch, 0, pairs);
            for (int channel = 0; channel < 2; ++channel)
                halfRateSum.addFrom (channel, 0, halfRateScratch, channel, 0, pairs);
        }
    }

    if (! interpolatorPlayOut.runs (any, DRHalfBandInterpolator::getMemoryLength(), pairs))
        return;

    interpolator.process (halfRateSum.getArrayOfReadPointers(), interpolated.getArrayOfWritePointers(), pairs);

    for (int channel = 0; channel < 2; ++channel)
    {
        grainBuffer.addFrom (channel, start + done, interpolated, channel, 0, wanted);
        if (pairHalfPlayed)
            pairRest[channel] = interpolated.getSample (channel, wanted);
    }
}
