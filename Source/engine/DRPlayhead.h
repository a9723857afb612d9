#pragma once

#include "engine/DRCaptureBuffer.h"
#include "engine/DRVoicePanner.h"
#include "engine/DRVoiceMixer.h"

#include <juce_audio_basics/juce_audio_basics.h>

// One grain: loops over a stretch of the capture at the capture's own rate, windowing every
// pass. Its resampling group transposes it. Retired voices play a pre-rendered fading tail.
class DRPlayhead : public juce::MemoryAudioSource,
                   public DRVoiceMixer::AddingSource
{
public:
    static constexpr int tailLength = 512;
    static constexpr int fadeLength = 512;
    // A grain pitched up passes the capture faster, so its start fade and its tail take more
    // of the capture: twice or four times fadeLength, whatever lasts at least fadeLength output
    // samples. Always a power of two, so every step of a fade is exact.
    static int fadeScaleFor (float ratio) { return ratio > 2.0f ? 4 : (ratio > 1.0f ? 2 : 1); }
    static constexpr int longestTail = tailLength * 4;

    explicit DRPlayhead (DRCaptureBuffer& capture);

    void prepare (double sampleRate);

    // The voice's block, panned, in place of what the region held.
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

    // The voice's block, panned, added onto what the region holds: how its group mixes it.
    // Also keeps peakLevel, the unpanned peak over both channels.
    void addNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

    // Renders windowed loop samples into the region, advancing the voice (unpanned).
    void render (const juce::AudioSourceChannelInfo& info);

    // Whether the capture's writer will come near what this voice reads during the next block.
    bool nearsWriteHead (int numSamples) const;

    // Plays at the ratio from now on (its group's), with its gate's fades as long as suits it.
    // Taken where the voice is silent: at its start, or waiting at a pass's end.
    void takeRatio (float ratio);
    // A grain starting in the middle of its loop fades in, over a length that suits its ratio.
    void startFadeIn();
    // Renders the tail the voice plays out once released, and starts playing it.
    void release();
    bool tailHasPlayedOut() const { return releasing && position == tailSamples; }

    // How much the voice sounds after its group has rendered the given number of output samples
    // more: the square of its fade-in or tail gain then, 1 once past its fade-in.
    float soundingAfter (float outputSamples) const;

private:
    template <bool replacing>
    void mixInto (const juce::AudioSourceChannelInfo& info);

    template <typename Sink>
    void renderInto (Sink& sink, int numSamples);

    template <typename Sink>
    void renderTailInto (Sink& sink, int numSamples);

    template <typename Sink, typename Window>
    void renderRun (Sink& sink, int base, const float* inLeft, const float* inRight, int index, int count,
                    bool silentLastSample, const Window& window);

public:
    DRCaptureBuffer* capture;
    float currentRatio = 1.0f;
    float targetRatio = 1.0f;
    bool randomPitch = false;
    bool regroupPending = false;
    int shape = 0;
    int nextShape = 0;
    int direction = 1;
    int nextDirection = 1;
    int loopStart = 0;
    int loopLength = 0;
    int position = 0;
    int fadeIn = 0;          // samples of the start fade still to come
    int fadeInLength = fadeLength;
    int tailSamples = tailLength;
    float peakLevel = 0.0f;
    DRVoicePanner panner;
    juce::SmoothedValue<float> pan;
    juce::Random random;
    juce::SmoothedValue<float> gate;
    bool releasing = false;
    juce::AudioBuffer<float> tailBuffer;
};
