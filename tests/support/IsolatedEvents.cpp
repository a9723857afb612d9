/*
 * Finds the 1 ms window that the sound around it explains least. For each window above the
 * threshold, mostIsolatedEvent() fits one predictor per channel to the audio on both sides, runs
 * it across the window and takes the largest miss, then compares that with the median peaks
 * nearby. Audio is addressed by sample and levels by window; firstWindow and windowLength convert
 * between the two. No state is kept between windows.
 */
#include "IsolatedEvents.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sound
{
namespace
{
constexpr int order = 48; // a handful of partials and their swells
constexpr double fitSeconds = 0.02; // on either side
constexpr int ownWindows = 2; // left out either side of the millisecond: its own ringing
constexpr int aroundFrom = 3, aroundTo = 10; // the level around it, in windows either side

float decibelsOf (double gain)
{
    return (float) (20.0 * std::log10 (juce::jmax (gain, 1.0e-12)));
}

using Predictor = std::array<double, order + 1>; // error = sum of a[j] x[n - j], a[0] = 1

// Adds the products of x at lags 0 to order within [from, to) to r.
void addCorrelation (const std::vector<double>& x, juce::int64 from, juce::int64 to, std::array<double, order + 1>& r)
{
    // A span partly outside the signal is cut to fit, and one wholly outside becomes empty and
    // adds nothing.
    from = juce::jlimit<juce::int64> (0, (juce::int64) x.size(), from);
    to = juce::jlimit<juce::int64> (from, (juce::int64) x.size(), to);
    for (int lag = 0; lag <= order; ++lag)
    {
        double sum = 0.0;
        // Both factors stay inside the span, so no product reaches into the gap or the window
        // under test.
        for (auto n = from; n + lag < to; ++n)
            sum += x[(size_t) n] * x[(size_t) (n + lag)];
        // Added, not assigned, so that the spans before and after the window make up one set of
        // correlations.
        r[(size_t) lag] += sum;
    }
}

// Levinson-Durbin: the predictor of least error for the correlations r.
Predictor predictorFor (const std::array<double, order + 1>& r)
{
    Predictor a {};
    a[0] = 1.0;
    // The slight raise of lag 0 keeps the error above zero when the signal is almost perfectly
    // predictable.
    double error = r[0] * (1.0 + 1.0e-9);
    // Silence on both sides leaves a predictor that predicts nothing, so the error is the sample
    // itself.
    if (error <= 0.0)
        return a;

    for (int i = 1; i <= order; ++i)
    {
        double acc = r[(size_t) i];
        for (int j = 1; j < i; ++j)
            acc += a[(size_t) j] * r[(size_t) (i - j)];
        // With r[0] = 1 and r[1] = 0.9 the first k is -0.9: x[n] is predicted as 0.9 x[n - 1], and
        // the error falls to 1 - 0.81 = 0.19.
        const double k = -acc / error;

        // The update reads a from both ends at once, so it has to write to a copy.
        Predictor next = a;
        for (int j = 1; j < i; ++j)
            next[(size_t) j] = a[(size_t) j] + k * a[(size_t) (i - j)];
        next[(size_t) i] = k;
        a = next;

        error *= 1.0 - k * k;
        if (error <= 0.0)
            break;
    }
    return a;
}

// The largest error of predicting x over [from, to) with a predictor fitted to either side.
double unpredictedPeak (const std::vector<double>& x, juce::int64 from, juce::int64 to, int windowLength, double rate)
{
    const auto fit = (juce::int64) std::llround (fitSeconds * rate);
    const auto gap = (juce::int64) ownWindows * windowLength;
    std::array<double, order + 1> r {};
    // At 48 kHz the gap is 96 samples and the fit 960, so this span runs from 1056 to 96 samples
    // before the window.
    addCorrelation (x, from - gap - fit, from - gap, r);
    addCorrelation (x, to + gap, to + gap + fit, r);
    const auto a = predictorFor (r);

    double peak = 0.0;
    // Each prediction reads the 48 samples before n, so the first 48 of the signal cannot be
    // tested.
    for (auto n = juce::jmax<juce::int64> (from, order); n < juce::jmin<juce::int64> (to, (juce::int64) x.size()); ++n)
    {
        double error = 0.0;
        for (int j = 0; j <= order; ++j)
            error += a[(size_t) j] * x[(size_t) (n - j)];
        peak = juce::jmax (peak, std::abs (error));
    }
    return peak;
}

float medianDecibels (const std::vector<HighBandPeaks::Window>& windows, juce::int64 from, juce::int64 to)
{
    from = juce::jlimit<juce::int64> (0, (juce::int64) windows.size(), from);
    to = juce::jlimit<juce::int64> (from, (juce::int64) windows.size(), to);
    // A side without windows returns the floor, so the other side decides the level around.
    if (from == to)
        return -240.0f;
    std::vector<double> peaks;
    for (auto i = from; i < to; ++i)
        peaks.push_back (windows[(size_t) i].peak);
    // For an even count this is the upper of the middle two: the fifth smallest of eight.
    const auto middle = peaks.begin() + (std::ptrdiff_t) (peaks.size() / 2);
    std::nth_element (peaks.begin(), middle, peaks.end());
    return decibelsOf (*middle);
}
} // namespace

IsolatedEvent mostIsolatedEvent (const HighBandPeaks::HighBand& band, float thresholdDecibels)
{
    IsolatedEvent most;
    const double threshold = std::pow (10.0, thresholdDecibels / 20.0);
    const auto& windows = band.windows;

    for (juce::int64 i = 0; i < (juce::int64) windows.size(); ++i)
    {
        if (windows[(size_t) i].peak <= threshold)
            continue;

        const auto from = band.firstWindow + i * band.windowLength;
        const auto to = from + band.windowLength;
        const double unpredicted = juce::jmax (unpredictedPeak (band.left, from, to, band.windowLength, band.rate),
                                               unpredictedPeak (band.right, from, to, band.windowLength, band.rate));
        // The end is exclusive, hence the + 1: windows i - 10 to i - 3, eight on each side when
        // none are cut off.
        const float around = juce::jmax (medianDecibels (windows, i - aroundTo, i - aroundFrom + 1),
                                         medianDecibels (windows, i + aroundFrom, i + aroundTo + 1));

        // An unpredicted peak of -50 dB amid medians of -70 dB gives a margin of 20 dB.
        const float margin = decibelsOf (unpredicted) - around;
        if (margin > most.marginDecibels)
            most = { margin, decibelsOf (windows[(size_t) i].peak), decibelsOf (unpredicted), around,
                     (double) from / band.rate };
    }
    return most;
}
} // namespace sound
