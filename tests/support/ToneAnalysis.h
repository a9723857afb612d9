#pragma once

#include "engine/DRBandLimitedResampler.h"
#include "engine/DRHalfBandDecimator.h"
#include "engine/DRHalfBandInterpolator.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// Measures what a resampler does to a sine: the level of the wanted tone and of everything else.
// Shared by the resampler's tests and its comparison benchmark.
namespace toneAnalysis
{
constexpr int fftOrder = 14;
constexpr int fftSize = 1 << fftOrder;

// The same sine on both channels, at a frequency in cycles per sample.
class SineSource : public juce::AudioSource
{
public:
    explicit SineSource (double cyclesPerSample);

    void prepareToPlay (int, double) override {}
    void releaseResources() override {}
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

private:
    double increment, phase = 0.0;
};

// Amplitude of the component at exactly this frequency (cycles per sample) in fftSize samples.
double amplitudeAt (const std::vector<float>& signal, double frequency);

// Amplitude of the strongest component more than a few bins away from the given frequency.
double strongestOtherAmplitude (const std::vector<float>& signal, double frequency);

double decibels (double gain);

// Every ratio the groups must handle cleanly: each semitone over the four octaves (each has a
// kernel of its own pitching up, and a semitone up is the hardest), and two ratios between them.
std::vector<double> groupRatios();

// One group's resampler with a decimator of its own, where the engine shares one between the
// groups pitching up: what a lone group sounds like at the output rate.
class LoneGroupResampler
{
public:
    LoneGroupResampler (double ratio, int maxBlock);

    void process (juce::AudioSource& source, juce::AudioBuffer<float>& out, int startSample, int numSamples);

    DRBandLimitedResampler resampler;
    DRHalfBandDecimator decimator;
    DRHalfBandInterpolator interpolator;

private:
    juce::AudioBuffer<float> oversampled, halfRate;
    bool atHalfRate;
    int maxBlock;
};
} // namespace toneAnalysis
