#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace render
{
// Peak and RMS of everything written, over both channels, before any file format clips it.
class LevelMeter
{
public:
    void add (const juce::AudioBuffer<float>& buffer, int numSamples);

    float peak() const { return peakMagnitude; }
    float rms() const;

    // Samples (counted per channel) whose magnitude lies above full scale.
    juce::int64 samplesAboveFullScale() const { return overCount; }
    juce::int64 samplesMeasured() const { return count; }

private:
    float peakMagnitude = 0.0f;
    double sumOfSquares = 0.0;
    juce::int64 count = 0;
    juce::int64 overCount = 0;
};
} // namespace render
