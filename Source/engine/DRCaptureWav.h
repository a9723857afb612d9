#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The capture's saved form: a 24-bit stereo WAV image of the ring, in storage order, as the
// framework's own base-64 text (MemoryBlock::toBase64Encoding).
namespace DRCaptureWav
{
juce::String encode (const juce::AudioBuffer<float>& ring, double sampleRate);

enum class Outcome
{
    notBase64,  // no full stop: the ring is to be cleared
    unreadable, // not an image the recorder writes, whole: the ring stays as it is
    empty,      // the image of a ring never prepared: nothing to restore, the ring stays
    decoded     // samples holds 2 channels of the stored ring, each sample in [-1, 1)
};

struct Decoded
{
    Outcome outcome = Outcome::unreadable;
    juce::AudioBuffer<float> samples;
    double sampleRate = 0.0; // the rate the ring was recorded at, when decoded
};

Decoded decode (const juce::String& text);
} // namespace DRCaptureWav
