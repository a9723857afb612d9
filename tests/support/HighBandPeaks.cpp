/*
 * Stores stereo output block by block and filters nothing until a reading is asked for. highBand()
 * then filters each channel as a whole and cuts the measured span into windows that hold the
 * louder channel's peak and its position. The readings are plain passes over those windows.
 * Nothing is cached: the overloads without a band filter everything again on each call, so a
 * caller who wants several readings should take one HighBand and pass it on.
 */
#include "HighBandPeaks.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sound
{
namespace
{
constexpr double cornerHz = 9000.0;
constexpr int order = 10;

// One second-order high-pass section of the Butterworth design, through the bilinear transform
// with the corner prewarped, in double precision: at 192 kHz the poles lie close to the unit
// circle, where single-precision coefficients would shift the corner.
struct Section
{
    double b0, b1, b2, a1, a2;

    void run (std::vector<double>& x) const
    {
        // The state is local, so each run starts from rest and the same const section can serve
        // both directions.
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
        for (auto& sample : x)
        {
            const double y = b0 * sample + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            // The history must shift before sample is overwritten, since the filter works in place
            // and x1 needs the input, not the result.
            x2 = x1;
            x1 = sample;
            y2 = y1;
            y1 = y;
            sample = y;
        }
    }
};

std::array<Section, order / 2> butterworthHighPass (double rate)
{
    std::array<Section, order / 2> sections {};
    // Prewarping: at 48 kHz this is tan (33.75 degrees), about 0.668. The corner must lie below
    // half the rate.
    const double k = std::tan (juce::MathConstants<double>::pi * cornerHz / rate);

    for (int i = 0; i < order / 2; ++i)
    {
        // The pole pair's damping: 1 / Q = 2 sin ((2 i + 1) pi / (2 order)).
        const double inverseQ = 2.0 * std::sin ((2 * i + 1) * juce::MathConstants<double>::pi / (2.0 * order));
        // For i = 0 inverseQ is about 0.313, a sharply resonant pair; for i = 4 it is about 1.975,
        // a well damped one. Dividing by norm's denominator makes a0 equal 1, which run() takes
        // for granted.
        const double norm = 1.0 / (1.0 + k * inverseQ + k * k);
        sections[(size_t) i] = { norm, -2.0 * norm, norm, 2.0 * (k * k - 1.0) * norm, (1.0 - k * inverseQ + k * k) * norm };
    }
    return sections;
}

// Forwards, then backwards, with the ends extended by their point reflection so that neither
// end starts the filter with a step.
std::vector<double> zeroPhaseHighPass (const std::vector<float>& input, double rate)
{
    const auto n = (juce::int64) input.size();
    // 20 ms, 960 samples at 48 kHz, but at most n - 1, because the reflection below reads pad
    // samples inwards from either end. The input must not be empty.
    const juce::int64 pad = juce::jmin<juce::int64> (n - 1, juce::roundToInt (rate * 0.02));
    std::vector<double> x ((size_t) (n + 2 * pad));

    for (juce::int64 i = 0; i < n; ++i)
        x[(size_t) (pad + i)] = input[(size_t) i];
    for (juce::int64 i = 1; i <= pad; ++i)
    {
        // With a first sample of 0.5 and a second of 0.6 this puts 0.4 before them, so both value
        // and slope carry on across the edge.
        x[(size_t) (pad - i)] = 2.0 * input.front() - input[(size_t) i];
        x[(size_t) (pad + n - 1 + i)] = 2.0 * input.back() - input[(size_t) (n - 1 - i)];
    }

    const auto sections = butterworthHighPass (rate);
    for (const auto& section : sections)
        section.run (x);
    // The backward pass cancels the phase shift of the forward one and doubles its attenuation, so
    // the corner ends up 6 dB down instead of 3.
    std::reverse (x.begin(), x.end());
    for (const auto& section : sections)
        section.run (x);
    std::reverse (x.begin(), x.end());

    // Dropping the padding keeps index i of the result on sample i of the input.
    return { x.begin() + pad, x.begin() + pad + n };
}
} // namespace

HighBandPeaks::HighBandPeaks (double sampleRate, double measureFromSeconds, double measureToSeconds)
    : rate (sampleRate),
      measureFrom ((juce::int64) std::llround (measureFromSeconds * sampleRate)),
      measureTo ((juce::int64) std::llround (measureToSeconds * sampleRate))
{
}

void HighBandPeaks::add (const juce::AudioBuffer<float>& output)
{
    const int n = output.getNumSamples();
    left.insert (left.end(), output.getReadPointer (0), output.getReadPointer (0) + n);
    right.insert (right.end(), output.getReadPointer (1), output.getReadPointer (1) + n);
}

void HighBandPeaks::clear()
{
    left.clear();
    right.clear();
}

HighBandPeaks::HighBand HighBandPeaks::highBand() const
{
    HighBand band;
    band.rate = rate;
    band.firstWindow = measureFrom;
    band.windowLength = juce::roundToInt (rate / 1000.0);
    // Too little output leaves the band without windows, which read() reports as -240 dB.
    if ((juce::int64) left.size() <= measureFrom + 1)
        return band;

    band.left = zeroPhaseHighPass (left, rate);
    band.right = zeroPhaseHighPass (right, rate);
    const auto last = juce::jmin ((juce::int64) left.size(), measureTo);

    for (auto start = measureFrom; start < last; start += band.windowLength)
    {
        // The last window may be shorter than the others.
        const auto end = juce::jmin (last, start + band.windowLength);
        Window w { 0.0, start };
        for (auto i = start; i < end; ++i)
        {
            const double magnitude = juce::jmax (std::abs (band.left[(size_t) i]), std::abs (band.right[(size_t) i]));
            // The strict comparison keeps the earliest of equal peaks.
            if (magnitude > w.peak)
                w = { magnitude, i };
        }
        band.windows.push_back (w);
    }
    return band;
}

namespace
{
float decibelsOf (double gain) { return (float) (20.0 * std::log10 (juce::jmax (gain, 1.0e-12))); }
} // namespace

HighBandPeaks::Reading HighBandPeaks::read (float thresholdDecibels) const
{
    return read (highBand(), thresholdDecibels);
}

HighBandPeaks::Reading HighBandPeaks::read (const HighBand& band, float thresholdDecibels) const
{
    Reading reading;
    const double threshold = std::pow (10.0, thresholdDecibels / 20.0);
    // If no window rises above zero, the reported time is the start of the measurement.
    Window worst { 0.0, measureFrom };

    for (const auto& w : band.windows)
    {
        reading.windowsAbove += w.peak > threshold ? 1 : 0;
        if (w.peak > worst.peak)
            worst = w;
    }

    reading.worstDecibels = decibelsOf (worst.peak);
    reading.worstSeconds = (double) worst.at / rate;
    return reading;
}

std::vector<float> HighBandPeaks::windowDecibels() const
{
    return windowDecibels (highBand());
}

std::vector<float> HighBandPeaks::windowDecibels (const HighBand& band)
{
    std::vector<float> decibels;
    for (const auto& w : band.windows)
        decibels.push_back (decibelsOf (w.peak));
    return decibels;
}
} // namespace sound
