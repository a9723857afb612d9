#pragma once

#include "engine/DRCaptureBuffer.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

// The real-time signal path. Set-points are written from any thread (the message thread for
// editor gestures, the audio thread for host automation) and read by process() at block start.
class DRGrainEngine
{
public:
    DRGrainEngine() = default;

    void prepare (double newSampleRate, int maximumBlockSize);
    void process (juce::AudioBuffer<float>& buffer);

    double sampleRate = 0.0;
    int blockSize = 0;
    DRCaptureBuffer capture;

    std::atomic<bool> reverse { false };
    std::atomic<int> grainCount { 64 };
    std::atomic<float> grainSizeMs { 250.0f };
    int renewalCounter = 0;
    std::atomic<int> shape { 2 };
    std::atomic<float> feedback { 0.5f };
    std::atomic<int> pitchMode { 1 };
    std::atomic<float> pitch { 0.5f };
    std::atomic<float> pitchRandom { 0.0f };
    std::atomic<int> pitchDirection { 0 };

    // Wet proportions of the "Space" and "Mix" blends, already limited to 0..1.
    std::atomic<float> spaceProportion { 0.2f };
    std::atomic<float> mixProportion { 0.2f };
};
