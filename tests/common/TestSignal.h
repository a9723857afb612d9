// The signal the plug-in hosts feed a plug-in: decaying tones, a new one every quarter second, a
// little apart between the channels, for a given time, then silence. Plain C++, shared by the
// JUCE-free VST3 host and the LV2 host test, so that both formats hear the same input.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

struct StereoSignal
{
    std::vector<float> channels[2];

    int length() const { return (int) channels[0].size(); }
};

inline StereoSignal pluckedTones (double sampleRate, int tonesLength, int totalLength)
{
    const double pi = 3.14159265358979323846;
    const int toneLength = (int) (sampleRate / 4.0);
    StereoSignal signal;
    for (int channel = 0; channel < 2; ++channel)
    {
        auto& samples = signal.channels[channel];
        samples.assign ((size_t) totalLength, 0.0f);
        for (int index = 0; index < tonesLength && index < totalLength; ++index)
        {
            const int note = index / toneLength;
            const double t = (index % toneLength) / sampleRate;
            const double frequency = 220.0 * (1.0 + 0.25 * (note % 4)) * (channel == 0 ? 1.0 : 1.005);
            samples[(size_t) index] = (float) (0.4 * std::exp (-6.0 * t) * std::sin (2.0 * pi * frequency * t));
        }
    }
    return signal;
}

inline bool isFinite (const StereoSignal& signal)
{
    for (const auto& channel : signal.channels)
        for (const float sample : channel)
            if (! std::isfinite (sample))
                return false;
    return true;
}

// The largest difference between the two signals, sample by sample, over their common length.
inline double largestDifference (const StereoSignal& a, const StereoSignal& b)
{
    double largest = 0.0;
    for (int c = 0; c < 2; ++c)
        for (size_t i = 0; i < a.channels[c].size() && i < b.channels[c].size(); ++i)
            largest = std::max (largest, (double) std::abs (a.channels[c][i] - b.channels[c][i]));
    return largest;
}

// The sum of the squares of samples [from, to) of one channel.
inline double sumOfSquares (const std::vector<float>& samples, int from, int to)
{
    double sum = 0.0;
    for (int i = from; i < to; ++i)
        sum += (double) samples[(size_t) i] * samples[(size_t) i];
    return sum;
}

// The RMS of one channel.
inline double rmsOf (const std::vector<float>& samples)
{
    const int length = (int) samples.size();
    return length > 0 ? std::sqrt (sumOfSquares (samples, 0, length) / length) : 0.0;
}

// The RMS of both channels over [from, to).
inline double rmsOf (const StereoSignal& signal, int from, int to)
{
    double sum = 0.0;
    for (const auto& channel : signal.channels)
        sum += sumOfSquares (channel, from, to);
    return to > from ? std::sqrt (sum / (2.0 * (to - from))) : 0.0;
}
