/*
 * Generates a sine, runs it through a single resampling path and reads the result as amplitudes.
 * Both readings weight the first fftSize samples with one shared window and divide by its sum, so
 * their figures can be compared directly. LoneGroupResampler picks its path from the ratio when it
 * is made and keeps its resampler and filters from block to block, so the blocks of a signal must
 * be processed in order.
 */
#include "ToneAnalysis.h"

#include "engine/DRResamplerManager.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>

namespace toneAnalysis
{
namespace
{
constexpr double twoPi = 6.283185307179586;
// Bins either side of the wanted tone that belong to it (the window's main lobe and a margin).
constexpr double wantedHalfWidthBins = 8.0;

// Four-term Blackman-Harris: its side lobes lie 92 dB down, below any figure measured here.
const std::vector<float>& window()
{
    static const auto values = []
    {
        std::vector<float> w (fftSize);
        for (int i = 0; i < fftSize; ++i)
        {
            const double x = twoPi * i / fftSize;
            w[(size_t) i] = (float) (0.35875 - 0.48829 * std::cos (x) + 0.14128 * std::cos (2 * x) - 0.01168 * std::cos (3 * x));
        }
        return w;
    }();
    return values;
}

// A sine of amplitude A contributes A / 2 times this sum at its own frequency, which is why both
// readings return twice the magnitude over it. The cosine terms cancel over the full period,
// leaving about 0.35875 * 16384 = 5878.
double windowSum()
{
    double sum = 0.0;
    for (const float w : window())
        sum += w;
    return sum;
}
} // namespace

SineSource::SineSource (double cyclesPerSample) : increment (twoPi * cyclesPerSample) {}

void SineSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    for (int i = 0; i < info.numSamples; ++i)
    {
        const auto value = (float) std::sin (phase);
        for (int channel = 0; channel < info.buffer->getNumChannels(); ++channel)
            info.buffer->setSample (channel, info.startSample + i, value);
        // The phase carries on into the next block, and wrapping it keeps its precision however
        // long the source runs.
        phase = std::fmod (phase + increment, twoPi);
    }
}

// Correlates directly instead of reading an FFT bin, so a tone between two bins loses nothing. The
// signal must hold at least fftSize samples.
double amplitudeAt (const std::vector<float>& signal, double frequency)
{
    const auto& w = window();
    double re = 0.0, im = 0.0;
    for (size_t i = 0; i < (size_t) fftSize; ++i)
    {
        re += w[i] * signal[i] * std::cos (twoPi * frequency * (double) i);
        im += w[i] * signal[i] * std::sin (twoPi * frequency * (double) i);
    }
    return 2.0 * std::hypot (re, im) / windowSum();
}

double strongestOtherAmplitude (const std::vector<float>& signal, double frequency)
{
    const auto& w = window();
    // The transform works in place and needs twice fftSize floats; the upper half starts as zeros.
    std::vector<float> data ((size_t) (2 * fftSize), 0.0f);
    for (size_t i = 0; i < (size_t) fftSize; ++i)
        data[i] = signal[i] * w[i];

    juce::dsp::FFT (fftOrder).performFrequencyOnlyForwardTransform (data.data(), true);

    // 0.1 cycles per sample lands at bin 1638.4, so bins 1631 to 1646 are left out.
    const double wantedBin = frequency * fftSize;
    double strongest = 0.0;
    for (int bin = 0; bin <= fftSize / 2; ++bin)
        if (std::abs (bin - wantedBin) > wantedHalfWidthBins)
            strongest = std::max (strongest, (double) data[(size_t) bin]);

    return 2.0 * strongest / windowSum();
}

double decibels (double gain)
{
    return 20.0 * std::log10 (std::max (gain, 1.0e-12));
}
} // namespace toneAnalysis

std::vector<double> toneAnalysis::groupRatios()
{
    std::vector<double> all { 0.749, 3.78 };
    for (int semitones = -24; semitones <= 24; ++semitones)
        all.push_back (std::pow (2.0, semitones / 12.0));
    return all;
}

toneAnalysis::LoneGroupResampler::LoneGroupResampler (double ratio, int maxBlockToUse)
    : oversampled (2, 2 * maxBlockToUse),
      halfRate (2, maxBlockToUse / 2 + 1),
      atHalfRate (DRResamplerManager::rendersAtHalfRate ((float) ratio)),
      maxBlock (maxBlockToUse)
{
    // As the engine's groups do it: an octave or more down at half the rate, then doubled.
    resampler.prepare (maxBlock, 4.0);
    // Each half-rate frame stands for two output frames, so it moves twice as far through the
    // source: ratio 0.25 becomes 0.5.
    resampler.setRatio (atHalfRate ? 2.0 * ratio : ratio);
    decimator.prepare (maxBlock);
    interpolator.prepare (maxBlock / 2 + 1);
}

void toneAnalysis::LoneGroupResampler::process (juce::AudioSource& source, juce::AudioBuffer<float>& out,
                                                int startSample, int numSamples)
{
    for (int done = 0; done < numSamples;)
    {
        // With maxBlock 512, a request for 1200 samples runs as 512, 512 and 176.
        const int part = juce::jmin (maxBlock, numSamples - done);

        float* destination[] = { out.getWritePointer (0, startSample + done),
                                 out.getWritePointer (1, startSample + done) };

        if (atHalfRate)
        {
            jassert (part % 2 == 0); // the pairs of a lone group are not kept across blocks
            resampler.process (source, halfRate, 0, part / 2);
            interpolator.process (halfRate.getArrayOfReadPointers(), destination, part / 2);
        }
        else if (resampler.getOversampling() == 1)
        {
            resampler.process (source, out, startSample + done, part);
        }
        else
        {
            resampler.process (source, oversampled, 0, part);
            decimator.process (oversampled.getArrayOfReadPointers(), destination, part);
        }

        done += part;
    }
}
