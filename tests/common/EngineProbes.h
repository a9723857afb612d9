#pragma once

// One friend class per engine class that keeps its state to itself: what a test may set up or
// look at inside it.

#include "engine/DRGrainEngine.h"
#include "engine/DRPlayhead.h"
#include "engine/DRResamplerManager.h"

#include <array>

// The groups a resampler manager keeps to itself: those playing, those free, and the buffer a
// group at ratio 1 renders into.
class DRResamplerManagerProbe
{
public:
    explicit DRResamplerManagerProbe (const DRResamplerManager& manager)
        : activeMixers (manager.activeMixers),
          freeMixers (manager.freeMixers),
          mixBuffer (manager.mixBuffer)
    {}

    using Group = DRResamplerManager::ResamplingMixer;
    using Groups = std::vector<std::unique_ptr<Group>>;
    const Groups& activeMixers;
    const Groups& freeMixers;
    const juce::AudioBuffer<float>& mixBuffer;
};

// What a voice keeps to itself, for tests that set up a voice in a given state or look at
// where it has got to.
class DRPlayheadProbe
{
public:
    explicit DRPlayheadProbe (DRPlayhead& voice)
        : loopStart (voice.loop.start),
          loopLength (voice.loop.length),
          position (voice.position),
          direction (voice.direction),
          nextDirection (voice.nextDirection),
          shape (voice.shape),
          nextShape (voice.nextShape),
          fadeIn (voice.fadeIn),
          currentRatio (voice.currentRatio),
          targetRatio (voice.targetRatio),
          randomPitch (voice.randomPitch),
          regroupPending (voice.regroupPending),
          releasing (voice.releasing),
          peakLevel (voice.peakLevel),
          gate (voice.gate),
          pan (voice.pan),
          panner (voice.panner),
          tailBuffer (voice.tailBuffer)
    {}

    int& loopStart;
    int& loopLength;
    int& position;
    int& direction;
    int& nextDirection;
    DRWindowShape& shape;
    DRWindowShape& nextShape;
    int& fadeIn;
    float& currentRatio;
    float& targetRatio;
    bool& randomPitch;
    bool& regroupPending;
    bool& releasing;
    float& peakLevel;
    DRLinearGlide& gate;
    juce::SmoothedValue<float>& pan;
    DRVoicePanner& panner;
    juce::AudioBuffer<float>& tailBuffer;
};

// What the engine keeps to itself, for tests of its inner workings: its voices, its groups, the
// gains of its grain sum, and its set-points as it holds them (read-only: tests set them
// through the engine's setters, as the processor does).
class DRGrainEngineProbe
{
public:
    explicit DRGrainEngineProbe (const DRGrainEngine& engine)
        : activeVoices (engine.activeVoices),
          releasingVoices (engine.releasingVoices),
          freeVoices (engine.freeVoices),
          randomPitchCount (engine.randomPitchCount),
          resamplerManager (engine.resamplerManager),
          feedbackGain (engine.feedbackGain),
          grainScale (engine.grainScale),
          feedbackScale (engine.feedbackScale),
          filteredBuffer (engine.filteredBuffer),
          frozen (engine.capture.frozen),
          reverse (engine.reverse),
          grainCount (engine.grainCount),
          grainSizeMs (engine.grainSizeMs),
          shape (engine.shape),
          feedback (engine.feedback),
          pitchMode (engine.pitchMode),
          pitch (engine.pitch),
          pitchRandom (engine.pitchRandom),
          pitchDirection (engine.pitchDirection),
          spaceProportion (engine.spaceProportion),
          mixProportion (engine.mixProportion)
    {}

    // The engine's groups, for tests that take some of them.
    static DRResamplerManager& groupsOf (DRGrainEngine& engine) { return engine.resamplerManager; }

    using Voices = std::vector<std::unique_ptr<DRPlayhead>>;
    const Voices& activeVoices;
    const Voices& releasingVoices;
    const Voices& freeVoices;
    const int& randomPitchCount;
    const DRResamplerManager& resamplerManager;

    const juce::SmoothedValue<float>& feedbackGain;
    const float& grainScale;
    const float& feedbackScale;
    const juce::AudioBuffer<float>& filteredBuffer;

    const std::atomic<bool>& frozen;
    const std::atomic<bool>& reverse;
    const std::atomic<int>& grainCount;
    const std::atomic<float>& grainSizeMs;
    const std::atomic<DRWindowShape>& shape;
    const std::atomic<float>& feedback;
    const std::atomic<int>& pitchMode;
    const std::atomic<float>& pitch; // 0..1 across the mode's steps
    const std::atomic<float>& pitchRandom;
    const std::atomic<DRPitchDirection>& pitchDirection;
    const std::atomic<float>& spaceProportion;
    const std::atomic<float>& mixProportion;

    // Every set-point as a number, in the host's order of the parameters.
    std::array<float, 12> setPoints() const
    {
        return { frozen ? 1.0f : 0.0f,
                 reverse ? 1.0f : 0.0f,
                 (float) grainCount.load(),
                 grainSizeMs.load(),
                 (float) pitchMode.load(),
                 pitch.load(),
                 (float) (int) pitchDirection.load(),
                 pitchRandom.load(),
                 (float) (int) shape.load(),
                 feedback.load(),
                 spaceProportion.load(),
                 mixProportion.load() };
    }
};
