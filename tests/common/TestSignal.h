// The signal the plug-in hosts feed a plug-in: decaying tones, a new one every quarter second, a
// little apart between the channels, for a given time, then silence. Plain C++, shared by the
// JUCE-free VST3 host and the LV2 host test, so that both formats hear the same input.
#pragma once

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

// The RMS of both channels over [from, to).
inline double rmsOf (const StereoSignal& signal, int from, int to)
{
    double sum = 0.0;
    for (const auto& channel : signal.channels)
        for (int i = from; i < to; ++i)
            sum += (double) channel[(size_t) i] * channel[(size_t) i];
    return to > from ? std::sqrt (sum / (2.0 * (to - from))) : 0.0;
}
