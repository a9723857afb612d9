#pragma once

#include "engine/DRCaptureBuffer.h"
#include "engine/DRFilterChain.h"
#include "engine/DRPlayhead.h"
#include "engine/DRResamplerManager.h"
#include "engine/DRReverb.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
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

    double sampleRate = 0.0;
    // The longest piece process() works on at once: the scheduling period, or the host's
    // prepared block where that is shorter.
    int blockSize = 0;
    DRCaptureBuffer capture;

    std::atomic<bool> reverse { false };
    std::atomic<int> grainCount { maxGrains };
    std::atomic<float> grainSizeMs { 250.0f };
    int renewalCounter = 0;
    std::atomic<int> shape { 2 };
    std::atomic<float> feedback { 0.5f };
    juce::SmoothedValue<float> feedbackGain { 0.0f };
    std::atomic<int> pitchMode { 1 };
    std::atomic<float> pitch { 0.5f };
    std::atomic<float> pitchRandom { 0.0f };
    std::atomic<int> pitchDirection { 0 };
    int randomPitchCount = 0;

    // Wet proportions of the "Space" and "Mix" blends, already limited to 0..1.
    std::atomic<float> spaceProportion { 0.2f };
    std::atomic<float> mixProportion { 0.2f };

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
    juce::dsp::DryWetMixer<float> spaceMixer;
    juce::dsp::DryWetMixer<float> outputMixer;

    juce::Random random;

    // The grain-level feed: one peak per playing grain, in activeVoices order, written at the
    // end of every block. Readers on other threads see whole values, possibly of two blocks.
    std::array<std::atomic<float>, maxGrains> grainLevels {};
    std::atomic<int> numGrainLevels { 0 };

private:
    struct SchedulerSettings;

    juce::int64 randomSeed = 0;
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
    void publishGrainLevels();
    void countSoundingGrains();
    void stepFeedbackGlide();
    void beginScaleStretch();
    void scaleGrainSum (int numSamples);

    void releaseVoice (size_t index);
    void startVoice (const SchedulerSettings& settings, int numSamples);
    std::optional<int> writeHeadInLoop (int loopStart, int loopLength) const;
    int leastCoveredCentre (int captureLength);
    int startPosition (const DRPlayhead& voice, bool forwardsFaster);
    float pitchRatio (const SchedulerSettings& settings) const;
    float randomRatio (const SchedulerSettings& settings);
    void balanceRandomPitches (const SchedulerSettings& settings);
    void regroupWaitingVoices();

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
