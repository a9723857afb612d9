#pragma once

#include "engine/DRCaptureBuffer.h"
#include "engine/DRDefaults.h"
#include "engine/DRDryWetBlend.h"
#include "engine/DRFilterChain.h"
#include "engine/DRGrainLevelFeed.h"
#include "engine/DRPlayhead.h"
#include "engine/DRResamplerManager.h"
#include "engine/DRReverb.h"
#include "engine/DRSwitchFade.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

// The real-time signal path: records the input into the capture, plays grains from it,
// filters and feeds them back, and blends reverb and dry signal.
//
// Set-points are written from any thread (the message thread for editor gestures, the audio
// thread for host automation) as single atomic stores; process() reads them at block start,
// and applies "Freeze", "Space" and "Mix" to its ramps and mixers on the audio thread.
class DRGrainEngine
{
public:
    static constexpr int maxGrains = 64;
    static_assert (maxGrains <= DRGrainLevelFeed::numSlots);
    static constexpr int numVoices = 128;

    // The scheduling pass runs every this many samples of the engine's own count, wherever the
    // host's blocks begin and end: host blocks are cut at those points, and the pass looks
    // this far ahead. Grains, their write-head margins and the gains of the grain sum thus
    // follow the audio, not the host's block length, which leaves the output the same to the
    // bit however the host cuts it. Every fade and margin of the voices is counted in samples,
    // so one fixed period keeps their proportions at every sample rate.
    static constexpr int schedulingPeriod = 512;

    DRGrainEngine();

    void prepare (double newSampleRate, int maximumBlockSize);

    // Any block length works, whatever was prepared: set-points are read at the block's start,
    // and the block is worked through in pieces that end at the scheduling pass's points.
    void process (juce::AudioBuffer<float>& buffer);

    // Seeds the scheduler's and every voice's random source, for repeatable runs. Every
    // prepare starts them again from the same seed, so an instance that is prepared again
    // plays the same grains for the same input. Each instance draws its own seed at
    // construction, so that two instances fed the same audio still play different grains.
    void seedRandom (juce::int64 seed);
    juce::int64 getRandomSeed() const { return randomSeed.load(); }

    // A new seed for an engine that may have played (a restored project or preset): before the
    // first block after a prepare it is taken at once; later the grains start afresh from it
    // behind the fade of a program change (see beginProgramChange), so that what follows plays
    // the same whatever played before. Call it while no block runs (under the processor's
    // callback lock).
    void reseed (juce::int64 seed);

    // The seeds an instance draws for itself, the range the render tool's --seed takes, so that
    // a seed a project keeps can be handed to it.
    static constexpr juce::int64 maximumDrawnSeed = 2147483646;

    // The copy of the hot loops every voice, group, filter and the room run: the processor's
    // best unless told otherwise (only a set the processor runs). Only while no block runs.
    void useInstructionSet (DRInstructionSet set);

    // The set-points, each a single atomic store that any thread may make at any time;
    // process() reads them at block start. "Space" and "Mix" are limited to 0..1; "Pitch" runs
    // -1..1 across the mode's steps.
    void setFreeze (bool frozen) { capture.frozen = frozen; }
    void setReverse (bool reversed) { reverse = reversed; }
    void setGrainCount (int count) { grainCount = count; }
    void setGrainSizeMs (float milliseconds) { grainSizeMs = milliseconds; }
    void setPitchMode (int mode) { pitchMode = mode; }
    // Out of -1..1 counts as its nearest end, NaN as the default.
    void setPitch (float value)
    {
        pitch = DRPitchTables::positionOf (std::isnan (value) ? DRDefaults::pitch : juce::jlimit (-1.0f, 1.0f, value));
    }
    void setPitchDirection (DRPitchDirection direction) { pitchDirection = direction; }
    void setPitchRandom (float proportion) { pitchRandom = proportion; }
    void setShape (DRWindowShape newShape) { shape = newShape; }
    void setFeedback (float amount) { feedback = amount; }
    void setSpace (float proportion) { spaceProportion = juce::jlimit (0.0f, 1.0f, proportion); }
    void setMix (float proportion) { mixProportion = juce::jlimit (0.0f, 1.0f, proportion); }

    // A whole new set of values is on its way (a program chosen from the host's menu): the wet
    // signal fades out, the grains, the room and the filters start afresh while it is silent,
    // and it fades back in. Otherwise the old grains and the old room would go on playing at the
    // new values' wet level, up to 9 dB louder, until the last of them ended. Any thread may
    // call it at any time; call it before storing the new values. The capture keeps the
    // recorded second. Before the first block after a prepare it does nothing: there is nothing
    // old to hear.
    void beginProgramChange() { programChanges.fetch_add (1); }

    // How long the output can go on after the input falls silent, at the current set-points, in
    // seconds; infinite while frozen. Reads only atomics and what prepare set, so any thread
    // may ask while blocks run.
    double tailSeconds() const;

    // The grain-level feed, written at the end of every block: one peak per playing grain.
    const DRGrainLevelFeed& grainLevels() const { return levelFeed; }

    // The recorded second, which a saved state carries. Its samples and write position may be
    // read or replaced only while no block runs.
    DRCaptureBuffer& getCapture() { return capture; }
    const DRCaptureBuffer& getCapture() const { return capture; }

    // The rate of the last prepare, 0 before the first.
    double getSampleRate() const { return sampleRate; }

private:
    friend class DRGrainEngineProbe;

    double sampleRate = 0.0;
    // The longest piece process() works on at once: the scheduling period, or the host's
    // prepared block where that is shorter.
    int blockSize = 0;
    DRCaptureBuffer capture;

    std::atomic<bool> reverse { DRDefaults::reverse };
    std::atomic<int> grainCount { DRDefaults::grainCount };
    std::atomic<float> grainSizeMs { DRDefaults::sizeMs };
    int renewalCounter = 0;
    std::atomic<DRWindowShape> shape { DRDefaults::shape };
    std::atomic<float> feedback { DRDefaults::feedback };
    juce::SmoothedValue<float> feedbackGain { 0.0f };
    std::atomic<int> pitchMode { DRDefaults::pitchMode };
    // 0..1 across the mode's steps.
    std::atomic<float> pitch { DRPitchTables::positionOf (DRDefaults::pitch) };
    std::atomic<float> pitchRandom { DRDefaults::pitchRandom };
    std::atomic<DRPitchDirection> pitchDirection { DRDefaults::pitchDirection };
    int randomPitchCount = 0;

    // Wet proportions of the "Space" and "Mix" blends, already limited to 0..1.
    std::atomic<float> spaceProportion { DRDefaults::space };
    std::atomic<float> mixProportion { DRDefaults::mix };

    DRResamplerManager resamplerManager;
    std::vector<std::unique_ptr<DRPlayhead>> activeVoices;
    std::vector<std::unique_ptr<DRPlayhead>> releasingVoices;
    std::vector<std::unique_ptr<DRPlayhead>> freeVoices;

    juce::AudioBuffer<float> grainBuffer;
    juce::AudioBuffer<float> filteredBuffer;

    // The grain sum is scaled so that its loudness does not follow the number of grains; the
    // scale glides sample by sample and these are its values at the end of the last block:
    // what the Space and Mix stages get, and what the capture records (times "Feedback").
    float grainScale = 1.0f;
    float feedbackScale = 0.0f;

    // The grain sum's six filters in series: low-pass, high-pass, then the four narrow cuts at
    // a third, a quarter, a fifth and two fifths of the sample rate.
    DRFilterChain filters;
    DRReverb reverb;
    DRDryWetBlend spaceMixer;
    DRDryWetBlend outputMixer;

    juce::Random random;

    // One peak per playing grain, in activeVoices order.
    DRGrainLevelFeed levelFeed;

    struct SchedulerSettings;

    std::atomic<juce::int64> randomSeed { 0 };
    std::atomic<bool> reseedPending { false };
    void restartRandomSources();

    // The scheduling pass for the next numSamples samples (one scheduling period), run by
    // process() on the audio thread, which alone touches the voices (see DRGrainScheduler.cpp).
    void updateGrains (int numSamples);

    // A loop shorter than this many scheduling periods has no room on either side of the write
    // head for a grain to start clear of it.
    static constexpr int shortLoopPeriods = 8;

    // How many grains may start in one pass once grains play, and how many a lower "Grain
    // Count" releases in one pass.
    static constexpr int maxStartsPerPass = 8;
    bool firstPass = true;

    // Samples left until the next scheduling pass; 0 means one is due before the next sample.
    int samplesToNextPass = 0;

    void runOutputChain (juce::AudioBuffer<float>& buffer);
    void prepareOutputChain (const juce::dsp::ProcessSpec& spec);
    void restartOutputChain();
    // The blends and the grain sum's gains stand at the current set-points, without gliding there.
    void standAtSetPoints();
    void publishGrainLevels();

    // Program changes announced so far, and how many process() has heard of; whether a block has
    // run since the last prepare; the fade around a change (see beginProgramChange).
    std::atomic<unsigned> programChanges { 0 };
    unsigned programChangesHeard = 0;
    bool processedSincePrepare = false;
    DRSwitchFade switchFade;
    void startAfresh();
    void returnAllVoices();

    void countSoundingGrains();
    void stepFeedbackGlide();
    void beginScaleStretch();
    void scaleGrainSum (const juce::AudioBuffer<float>& input, int pieceStart, int numSamples);

    void freeGroupless (size_t index);
    void releaseVoice (size_t index);
    void startVoice (const SchedulerSettings& settings, int numSamples);
    std::optional<int> writeHeadInLoop (int loopStart, int loopLength) const;
    int leastCoveredCentre (int captureLength);
    int startPosition (int loopStart, int loopLength, bool forwardsFaster);
    float pitchRatio (const SchedulerSettings& settings) const;
    float randomRatio (const SchedulerSettings& settings);
    void balanceRandomPitches (const SchedulerSettings& settings);
    void regroupWaitingVoices (int numSamples);

    // How many grains sound at the end of each stretch of the scheduling period over which the
    // gains of the grain sum glide, counted by the pass before the grains render and advance.
    static constexpr int scaleStep = 32;
    static_assert (schedulingPeriod % scaleStep == 0);
    std::array<float, schedulingPeriod / scaleStep> soundingAtStepEnds {};
    juce::SmoothedValue<float> shapeFactor;
    // The make-up of the shapes the grains play now, worked out by the pass; shapeFactor glides
    // to it.
    float playedShapesFactor = 1.0f;
    float countGain = 1.0f;
    float countGainRiseLimit = 1.0f;

    // "Feedback" moves one step per scheduling period (a whole change takes ten); within the
    // period its gain runs in a straight line between the steps.
    float feedbackAtPass = 0.0f, feedbackAtNextPass = 0.0f;

    // Both gains of the grain sum (what is fed back and what goes on) in the current stretch:
    // from their values at its start to those at its end.
    struct Glide
    {
        float from = 0.0f, to = 0.0f;
        float at (int intoStretch) const { return from + (to - from) * ((float) intoStretch * (1.0f / (float) scaleStep)); }
    };
    Glide feedbackGlide, grainGlide;
    // Samples since the last scheduling pass, at the start of the piece being rendered.
    int intoPeriod = 0;

    // What the capture records (input plus the feedback share of the grains), gathered over a
    // scheduling period and written at its end. Were each piece written as it comes, a grain
    // reading just behind the write head would hear new or old audio depending on where the
    // host's block ended; this way the capture changes at the same points whatever the blocks.
    juce::AudioBuffer<float> periodRecording;
};
