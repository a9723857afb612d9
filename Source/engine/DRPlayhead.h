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
    int fadeIn = 0;
    float peakLevel = 0.0f;
    DRVoicePanner panner;
    juce::SmoothedValue<float> pan;
    juce::Random random;
    juce::SmoothedValue<float> gate;
    bool releasing = false;
    juce::AudioBuffer<float> tailBuffer;
};
