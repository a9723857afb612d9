#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>

// Audio files for the tests: written from a sample function, read back whole.
namespace testwav
{
// Writes a file whose sample (channel, index) is sampleAt (channel, index), as 24-bit WAV
// unless another format or size is given (32 bits is floating point in a WAV file).
void write (const juce::File& file, int channels, int length, double sampleRate,
            const std::function<float (int channel, int index)>& sampleAt);
void write (juce::AudioFormat& format, const juce::File& file, int channels, int length, double sampleRate,
            const std::function<float (int channel, int index)>& sampleAt, int bitsPerSample = 24);

struct Contents
{
    juce::AudioBuffer<float> samples;
    double sampleRate = 0.0;
    unsigned int bitsPerSample = 0;
    bool floatingPoint = false;
    juce::String formatName; // "WAV file", "FLAC file"
};

// The whole of an audio file in one of the framework's basic formats; no channels when it
// cannot be read.
Contents read (const juce::File& file);
} // namespace testwav
