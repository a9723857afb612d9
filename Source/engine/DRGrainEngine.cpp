#include "engine/DRGrainEngine.h"
#include "engine/DRPitchTables.h"
#include "engine/DRWindow.h"
#include "engine/DRFiniteInput.h"

DRGrainEngine::DRGrainEngine()
{
    // Every list can hold all voices, so moving voices between them never allocates.
    activeVoices.reserve (numVoices);
    releasingVoices.reserve (numVoices);
    freeVoices.reserve (numVoices);

    while ((int) freeVoices.size() < numVoices)
        freeVoices.push_back (std::make_unique<DRPlayhead> (capture));

    spaceMixer.setWetMixProportion (spaceProportion.load());
    outputMixer.setWetMixProportion (mixProportion.load());

    // Built here so that the audio thread never is the first to build the tables, and a second
    // instance starting on another audio thread never waits for them.
    DRPitchTables::get();
    DRWindow::table (1);
}

void DRGrainEngine::prepare (double newSampleRate, int maximumBlockSize)
{
    sampleRate = newSampleRate;
    blockSize = juce::jmax (1, maximumBlockSize);

    capture.prepare (sampleRate, blockSize);
    renewalCounter = 0;
    firstPass = true;
    feedbackGain.reset (10);
    feedbackGain.setCurrentAndTargetValue (feedback.load());
    randomPitchCount = 0;

    resamplerManager.prepare (sampleRate, blockSize);

    for (auto* list : { &activeVoices, &releasingVoices })
    {
        for (auto& voice : *list)
            freeVoices.push_back (std::move (voice));
        list->clear();
    }
    for (auto& voice : freeVoices)
        voice->prepare (sampleRate);

    grainBuffer.setSize (2, blockSize);
    filteredBuffer.setSize (2, blockSize);

    prepareOutputChain ({ sampleRate, (juce::uint32) blockSize, 2 });

    for (auto& level : grainLevels)
        level.store (0.0f, std::memory_order_relaxed);
    numGrainLevels.store (0);
}

void DRGrainEngine::seedRandom (juce::int64 seed)
{
    random.setSeed (seed);
    juce::int64 voiceSeed = seed;
    for (auto* list : { &activeVoices, &releasingVoices, &freeVoices })
        for (auto& voice : *list)
            voice->random.setSeed (++voiceSeed);
}

void DRGrainEngine::process (juce::AudioBuffer<float>& buffer)
{
    // Not prepared yet (a restored state may have filled the capture already), or a layout the
    // processor never accepts: leave the audio alone.
    if (blockSize == 0 || capture.buffer.getNumSamples() == 0 || buffer.getNumChannels() < 2)
        return;

    const int total = buffer.getNumSamples();

    // Some hosts send blocks longer than they announced; work through them in prepared-size
    // pieces that refer to the host's memory.
    for (int start = 0; start < total; start += blockSize)
    {
        const int length = juce::jmin (blockSize, total - start);
        juce::AudioBuffer<float> chunk (buffer.getArrayOfWritePointers(), 2, start, length);
        processChunk (chunk);
    }
}

void DRGrainEngine::processChunk (juce::AudioBuffer<float>& buffer)
{
    if (! buffer.hasBeenCleared())
        for (int channel = 0; channel < 2; ++channel)
            zeroNonFinite (buffer.getWritePointer (channel), buffer.getNumSamples());

    if (capture.applyFreezeSetPoint())
        renewalCounter = 0;

    spaceMixer.setWetMixProportion (spaceProportion.load());
    outputMixer.setWetMixProportion (mixProportion.load());

    {
        const std::lock_guard<std::mutex> lock (voiceLock);
        updateGrains (buffer.getNumSamples());
    }

    runOutputChain (buffer);
    publishGrainLevels();
}

void DRGrainEngine::publishGrainLevels()
{
    const int count = juce::jmin ((int) activeVoices.size(), maxGrains);

    for (int i = 0; i < count; ++i)
    {
        auto& voice = *activeVoices[(size_t) i];
        grainLevels[(size_t) i].store (voice.peakLevel, std::memory_order_relaxed);
        voice.peakLevel = 0.0f;
    }

    numGrainLevels.store (count, std::memory_order_release);
}
