#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>

// WAV files for the tests: written from a sample function, read back whole.
namespace testwav
{
// Writes a 24-bit WAV whose sample (channel, index) is sampleAt (channel, index).
void write (const juce::File& file, int channels, int length, double sampleRate,
            const std::function<float (int channel, int index)>& sampleAt);

struct Contents
{
    juce::AudioBuffer<float> samples;
    double sampleRate = 0.0;
    unsigned int bitsPerSample = 0;
};

// The whole file; no channels when it cannot be read.
Contents read (const juce::File& file);
} // namespace testwav
