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

    capture.frozen = DRDefaults::freeze;
    spaceMixer.setWetMixProportion (spaceProportion.load());
    outputMixer.setWetMixProportion (mixProportion.load());

    seedRandom (juce::Random::getSystemRandom().nextInt ((int) maximumDrawnSeed + 1));

    // Built here so that the audio thread never is the first to build the tables, and a second
    // instance starting on another audio thread never waits for them.
    DRPitchTables::get();
    DRWindow::table (DRWindowShape::noAttackExpDecay);
}

void DRGrainEngine::useInstructionSet (DRInstructionSet set)
{
    for (auto* list : { &activeVoices, &releasingVoices, &freeVoices })
        for (auto& voice : *list)
            voice->useInstructionSet (set);

    resamplerManager.useInstructionSet (set);
    reverb.useInstructionSet (set);
}

void DRGrainEngine::prepare (double newSampleRate, int maximumBlockSize)
{
    sampleRate = newSampleRate;
    blockSize = juce::jlimit (1, schedulingPeriod, maximumBlockSize);

    capture.prepare (sampleRate, schedulingPeriod);
    periodRecording.setSize (2, schedulingPeriod);
    periodRecording.clear();
    renewalCounter = 0;
    firstPass = true;
    samplesToNextPass = 0;
    feedbackGain.reset (10);
    feedbackGain.setCurrentAndTargetValue (feedback.load());
    randomPitchCount = 0;

    resamplerManager.prepare (sampleRate, blockSize);

    returnAllVoices();
    for (auto& voice : freeVoices)
        voice->prepare (sampleRate);
    restartRandomSources();

    grainBuffer.setSize (2, blockSize);
    filteredBuffer.setSize (2, blockSize);

    prepareOutputChain ({ sampleRate, (juce::uint32) blockSize, 2 });

    levelFeed.clear();
    switchFade.prepare (sampleRate);
    programChangesHeard = programChanges.load();
    processedSincePrepare = false;
}

void DRGrainEngine::returnAllVoices()
{
    for (auto* list : { &activeVoices, &releasingVoices })
    {
        for (auto& voice : *list)
        {
            resamplerManager.removeVoice (voice.get());
            freeVoices.push_back (std::move (voice));
        }
        list->clear();
    }
    randomPitchCount = 0;
}

// Run at a scheduling pass while the wet signal is silent: what follows plays only the new
// values. The groups' last few samples and the shared filters' memory still play out over the
// first milliseconds, while the fade has hardly begun to open.
void DRGrainEngine::startAfresh()
{
    returnAllVoices();
    if (reseedPending)
        restartRandomSources();
    renewalCounter = 0;
    firstPass = true;
    restartOutputChain();
}

void DRGrainEngine::seedRandom (juce::int64 seed)
{
    randomSeed = seed;
    restartRandomSources();
}

void DRGrainEngine::reseed (juce::int64 seed)
{
    randomSeed = seed;
    if (! processedSincePrepare)
    {
        restartRandomSources();
        return;
    }
    reseedPending = true;
    beginProgramChange();
}

void DRGrainEngine::restartRandomSources()
{
    reseedPending = false;
    random.setSeed (randomSeed.load());
    juce::int64 voiceSeed = randomSeed.load();
    for (auto* list : { &activeVoices, &releasingVoices, &freeVoices })
        for (auto& voice : *list)
            voice->seedRandom (++voiceSeed);
}

void DRGrainEngine::process (juce::AudioBuffer<float>& buffer)
{
    // Not prepared yet (a restored state may have filled the capture already), or a layout the
    // processor never accepts: leave the audio alone.
    if (blockSize == 0 || capture.buffer.getNumSamples() == 0 || buffer.getNumChannels() < 2)
        return;

    const int total = buffer.getNumSamples();

    if (! buffer.hasBeenCleared())
        for (int channel = 0; channel < 2; ++channel)
            zeroNonFinite (buffer.getWritePointer (channel), total);

    if (capture.applyFreezeSetPoint())
        renewalCounter = 0;

    // A host may set the parameters after preparing, before the first block (an LV2 host does
    // it through the ports, Audacity for every selection it applies the effect to): the first
    // block starts at them instead of gliding there from what the engine was prepared at.
    if (! processedSincePrepare)
        standAtSetPoints();

    spaceMixer.setWetMixProportion (spaceProportion.load());
    outputMixer.setWetMixProportion (mixProportion.load());

    // The pieces refer to the host's memory; none is longer than the prepared piece, and none
    // runs over a scheduling pass.
    for (int start = 0; start < total;)
    {
        if (programChanges.load() != programChangesHeard)
        {
            programChangesHeard = programChanges.load();
            if (processedSincePrepare)
                switchFade.close();
        }

        if (samplesToNextPass == 0)
        {
            if (switchFade.isClosed())
            {
                startAfresh();
                switchFade.open();
            }
            updateGrains (schedulingPeriod);
            countSoundingGrains();
            stepFeedbackGlide();
            samplesToNextPass = schedulingPeriod;
        }

        const int length = juce::jmin (blockSize, samplesToNextPass, total - start);
        juce::AudioBuffer<float> piece (buffer.getArrayOfWritePointers(), 2, start, length);
        intoPeriod = schedulingPeriod - samplesToNextPass;
        runOutputChain (piece);

        samplesToNextPass -= length;
        start += length;

        if (samplesToNextPass == 0)
        {
            capture.write (periodRecording);

            // Where the framework's filters would do it after every block, here at fixed
            // points of the engine's own count: state too small to matter becomes exactly 0.
            filters.snapToZero();
        }
    }

    processedSincePrepare = true;
    publishGrainLevels();
}

void DRGrainEngine::publishGrainLevels()
{
    const int count = juce::jmin ((int) activeVoices.size(), maxGrains);

    for (int i = 0; i < count; ++i)
        levelFeed.setLevel (i, activeVoices[(size_t) i]->takePeakLevel());

    levelFeed.setSize (count);
}
