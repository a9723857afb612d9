#pragma once

#include "engine/DRCaptureWav.h"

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

    // The ring as a WAV image in the framework's base-64 text, at the capture's sample rate.
    juce::String toBase64Wav() const;

    // Replaces the ring from such text. Text that is not base-64 clears the ring (its length
    // kept); text that is not a usable WAV leaves the ring as it is.
    void loadFromBase64Wav (const juce::String& text);

    // The second half of loadFromBase64Wav, for callers that decode first, away from the
    // audio thread, and install the result while no block is being processed. Cheap: the
    // samples are swapped in, and the old ones leave with `decoded`.
    void install (DRCaptureWav::Decoded& decoded);

    // Brings a stored write position into the ring by wrapping it around.
    void setWritePositionWrapped (juce::int64 position);

    // Frozen from the next block on, with no fade: for a restored state, whose ring must not
    // take one more block of recording whatever came first, prepare, restore or a block.
    void holdFrozen();

    // The rate the ring holds audio at: the last prepare's, or a restored ring's own until the
    // next prepare converts it.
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
