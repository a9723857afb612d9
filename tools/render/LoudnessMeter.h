#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace render
{
// Integrated loudness of stereo audio as ITU-R BS.1770 measures it (LUFS): both channels
// K-weighted (a high shelf for the head, a high pass below 38 Hz), their mean squares summed
// over 400 ms blocks that overlap by three quarters, blocks below -70 LUFS left out, then those
// more than 10 LU below the mean of the rest. It is how a listener judges "as loud as".
class LoudnessMeter
{
public:
    explicit LoudnessMeter (double sampleRate);

    void add (const juce::AudioBuffer<float>& buffer, int numSamples);

    // -inf for silence or anything shorter than one block.
    double integratedLufs() const;

private:
    struct Biquad
    {
        double b0, b1, b2, a1, a2;
        double z1[2] {}, z2[2] {};
        double process (int channel, double x);
    };

    Biquad shelf, highPass;
    int stepLength;
    int stepFill = 0;
    double stepEnergy = 0.0;
    std::vector<double> steps; // K-weighted energy of each 100 ms, both channels summed
};
} // namespace render
