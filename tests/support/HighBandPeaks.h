#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// The click figure of the sound reports: the worst 1 ms peak of the output high-passed above
// 9 kHz by a 10th-order Butterworth filter run forwards and backwards (no phase shift, so a
// click's peak stays where it happened), counted from a given time on. An input with nothing
// above 3 kHz leaves nothing up there but what the effect adds: steps and kinks.
namespace sound
{
class HighBandPeaks
{
public:
    // Keeps the output from the first sample on; measures from measureFromSeconds until
    // measureToSeconds. Feed some milliseconds beyond the end of the measurement: the filter run
    // backwards starts from the last sample added, and whatever extends the output past it bends
    // the signal there.
    HighBandPeaks (double sampleRate, double measureFromSeconds, double measureToSeconds);

    // Appends a block of stereo output.
    void add (const juce::AudioBuffer<float>& output);

    struct Reading
    {
        float worstDecibels = -240.0f;
        double worstSeconds = 0.0; // where the worst peak lies, from the first sample added
        int windowsAbove = 0;      // 1 ms windows whose peak exceeds the threshold given
    };

    // Filters everything added so far and reads its peaks.
    Reading read (float thresholdDecibels = -60.0f) const;

    // The peak of every 1 ms window of the measured span, in dBFS, in order.
    std::vector<float> windowDecibels() const;

    void clear();

    struct Window
    {
        double peak;    // of both channels, linear
        juce::int64 at; // the sample where it lies
    };

    // The output high-passed, channel by channel from the first sample added, and the 1 ms
    // windows of the measured span, each windowLength samples from the one before.
    struct HighBand
    {
        std::vector<double> left, right;
        std::vector<Window> windows;
        juce::int64 firstWindow = 0;
        int windowLength = 0;
        double rate = 0.0;
    };
    HighBand highBand() const;

    // The same readings of a high band already filtered: the filters are most of what a
    // reading costs.
    Reading read (const HighBand& band, float thresholdDecibels = -60.0f) const;
    static std::vector<float> windowDecibels (const HighBand& band);

private:
    double rate;
    juce::int64 measureFrom, measureTo;
    std::vector<float> left, right;
};
} // namespace sound
