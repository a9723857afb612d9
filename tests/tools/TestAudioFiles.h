#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>

// Audio files for the tests: written from a sample function, read back whole.
namespace testwav
{
// Writes a 24-bit file whose sample (channel, index) is sampleAt (channel, index), as WAV
// unless another format is given.
void write (const juce::File& file, int channels, int length, double sampleRate,
            const std::function<float (int channel, int index)>& sampleAt);
void write (juce::AudioFormat& format, const juce::File& file, int channels, int length, double sampleRate,
            const std::function<float (int channel, int index)>& sampleAt);

struct Contents
{
    juce::AudioBuffer<float> samples;
    double sampleRate = 0.0;
    unsigned int bitsPerSample = 0;
};

// The whole of a WAV file; no channels when it cannot be read.
Contents read (const juce::File& file);
} // namespace testwav
