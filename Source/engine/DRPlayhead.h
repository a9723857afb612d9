#pragma once

#include "engine/DRCaptureBuffer.h"
#include "engine/DRInstructionSet.h"
#include "engine/DRLinearGlide.h"
#include "engine/DRRateScale.h"
#include "engine/DRVoiceMixer.h"
#include "engine/DRVoicePanner.h"
#include "engine/DRWindow.h"

#include <juce_audio_basics/juce_audio_basics.h>

// One grain: loops over a stretch of the capture at the capture's own rate, windowing every
// pass. Its resampling group transposes it. Retired voices play a pre-rendered fading tail.
class DRPlayhead : public DRVoiceMixer::Input
{
public:
    static constexpr int tailLength = 512;
    static constexpr int fadeLength = 512;
    // A grain pitched up passes the capture faster, so its start fade and its tail take more
    // of the capture: twice or four times fadeLength, whatever lasts at least fadeLength output
    // samples. Always a power of two, so every step of a fade is exact.
    static int fadeScaleFor (float ratio) { return ratio > 2.0f ? 4 : (ratio > 1.0f ? 2 : 1); }
    // The start fade, the gate, the tail, the fades at a pass's edges and the write head's margin
    // last about as long at every rate: they are scaled by rateScaleFor the rate.
    static constexpr int longestTail = tailLength * 4 * 4;

    explicit DRPlayhead (DRCaptureBuffer& capture);

    void prepare (double sampleRate);

    // Draws the voice's own random numbers (its pan) from this seed on.
    void seedRandom (juce::int64 seed) { random.setSeed (seed); }

    // What a grain starts with: its loop in the capture, where in it it starts reading, how it
    // plays its passes, and the ratio of the group it joins.
    struct Grain
    {
        int loopStart = 0;
        int loopLength = 0;
        int position = 0;
        DRWindowShape shape = DRWindowShape::rectangle;
        int direction = 1;
        float ratio = 1.0f;
        bool randomPitch = false;
    };

    // Starts the grain with a random pan, fading in, with the gate the write head calls for over
    // the next numSamples samples.
    void start (const Grain& grain, int numSamples);

    // The voice's block, panned, in place of what the region held.
    bool writeBlock (const juce::AudioSourceChannelInfo& info) override;

    // The voice's block, panned, added onto what the region holds: how its group mixes it.
    // Also keeps the unpanned peak over both channels, for takePeakLevel.
    bool addBlock (const juce::AudioSourceChannelInfo& info) override;

    // Renders windowed loop samples into the region, advancing the voice (unpanned).
    void render (const juce::AudioSourceChannelInfo& info);

    // Whether the capture's writer will come near what this voice reads during the next block.
    bool nearsWriteHead (int numSamples) const;

    // Closes or opens the gate, over the gate's fade.
    void setGateOpen (bool open) { gate.setTargetValue (open ? 1.0f : 0.0f); }
    bool gateIsMoving() const { return gate.isSmoothing(); }

    // The shape and direction the voice takes at its next loop boundary.
    void setNextPass (DRWindowShape shape, int direction);
    // The shape of the pass it plays now.
    DRWindowShape playingShape() const { return shape; }

    // The ratio the voice plays at once its loop has come round; a change too small to hear is
    // never taken. Whether its pitch was drawn at random is the scheduler's bookkeeping.
    void setTargetRatio (float ratio) { targetRatio = ratio; }
    void setRandomPitch (bool random) { randomPitch = random; }
    bool hasRandomPitch() const { return randomPitch; }

    // Whether the voice waits, silent, at the end of a pass for its group to change to the
    // target ratio; then takeTargetRatio makes it play at that ratio, with the gate the write
    // head calls for at that ratio over the next numSamples samples, and returns it.
    bool waitsForNewRatio() const { return regroupPending; }
    float takeTargetRatio (int numSamples);

    // A grain starting in the middle of its loop fades in, over a length that suits its ratio.
    void startFadeIn();
    bool hasFadedIn() const { return fadeIn == 0; }
    // Renders the tail the voice plays out once released, and starts playing it.
    void release();
    bool tailHasPlayedOut() const { return releasing && position == tailSamples; }

    // How much the voice sounds after its group has rendered the given number of output samples
    // more: the square of its fade-in or tail gain then, 1 once past its fade-in.
    float soundingAfter (float outputSamples) const;

    int loopStart() const { return loop.start; }
    int loopLength() const { return loop.length; }

    // The unpanned peak since the last call.
    float takePeakLevel();

    // The copy of the run loops it renders with: the processor's best unless told otherwise
    // (only a set the processor runs). The copies give the same samples to the bit but for the
    // portable one, which rounds its multiply-adds apart.
    void useInstructionSet (DRInstructionSet set);

private:
    friend class DRPlayheadProbe;

    // Plays at the ratio from now on (its group's), with its gate's fades as long as suits it.
    // Taken where the voice is silent: at its start, or waiting at a pass's end. The gate is
    // then set at once to what the write head calls for over the next numSamples samples, at
    // the new ratio: a voice that now reads faster reaches further, and a gate opened for the
    // old ratio would let it play into the writer before the next pass could close it.
    void takeRatio (float ratio, int numSamples);

    template <bool replacing>
    bool mixInto (const juce::AudioSourceChannelInfo& info);

    template <typename Sink>
    void renderInto (Sink& sink, int numSamples);

    template <typename Sink>
    void renderTailInto (Sink& sink, int numSamples);

    template <typename Sink, typename Window>
    void renderRun (Sink& sink, int base, const float* inLeft, const float* inRight, int index, int count,
                    bool silentLastSample, const Window& window);

    struct Loop
    {
        int start = 0;
        int length = 0;
    };

    DRCaptureBuffer* capture;
    float currentRatio = 1.0f;
    float targetRatio = 1.0f;
    bool randomPitch = false;
    bool regroupPending = false;
    DRWindowShape shape = DRWindowShape::rectangle;
    DRWindowShape nextShape = DRWindowShape::rectangle;
    int direction = 1;
    int nextDirection = 1;
    Loop loop;
    int position = 0;
    int fadeIn = 0; // samples of the start fade still to come
    int fadeInLength = fadeLength;
    int tailSamples = tailLength;
    int rateScale = 1; // rateScaleFor the prepared rate
    // The length of the start fade, the gate's glide and the tail at a ratio, in the capture's
    // samples: at least fadeLength output samples at 48 kHz, and as long in time at other rates.
    int fadeSamplesFor (float ratio) const { return fadeLength * fadeScaleFor (ratio) * rateScale; }
    float peakLevel = 0.0f;
    DRVoicePanner panner;
    juce::SmoothedValue<float> pan;
    juce::Random random;
    DRLinearGlide gate;
    bool releasing = false;
    juce::AudioBuffer<float> tailBuffer;
    DRInstructionSet instructionSet = bestInstructionSet();
};
