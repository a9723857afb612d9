#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

// The last second of what the engine recorded (input plus feedback), written circularly.
// "Freeze" fades recording out so the grains keep drawing from a fixed second of audio.
class DRCaptureBuffer
{
public:
    void prepare (double newSampleRate, int blockSize);

    // Records one stereo block at the record gain; does nothing once a freeze has faded out.
    void write (const juce::AudioBuffer<float>& block);

    // Audio thread: turns the latest "Freeze" set-point into a record-gain ramp.
    // Returns true when the set-point changed since the last call.
    bool applyFreezeSetPoint();

    bool isRecording() const { return ! (appliedFrozen && ! recordGain.isSmoothing()); }

    double sampleRate = 0.0;
    juce::AudioBuffer<float> buffer;
    int writePosition = 0;

    // Set-point of "Freeze", written from any thread; the ramp follows on the audio thread.
    std::atomic<bool> frozen { false };
    juce::SmoothedValue<float> recordGain { 0.0f };

private:
    bool appliedFrozen = false;
    juce::AudioBuffer<float> scratch;
};
