#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The capture's saved form: a 24-bit stereo WAV image of the ring, in storage order, as the
// framework's own base-64 text (MemoryBlock::toBase64Encoding).
namespace DRCaptureWav
{
// Longest ring a saved state may bring back: well above one second at any real sample rate,
// and small enough that a damaged length field cannot make the plug-in allocate gigabytes.
constexpr int maximumRingLength = 1 << 22;

juce::String encode (const juce::AudioBuffer<float>& ring, double sampleRate);

enum class Outcome
{
    notBase64,  // no full stop, or a byte count that cannot be right: the ring is to be cleared
    unreadable, // not a WAV file the ring can take: the ring stays as it is
    decoded     // samples holds 2 channels of the stored ring, all finite
};

struct Decoded
{
    Outcome outcome = Outcome::unreadable;
    juce::AudioBuffer<float> samples;
    double sampleRate = 0.0; // the rate the ring was recorded at, when decoded
};

Decoded decode (const juce::String& text);
} // namespace DRCaptureWav
