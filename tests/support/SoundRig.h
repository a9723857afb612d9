#pragma once

#include "shell/DRParameterValues.h"
#include "shell/DRProcessor.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <functional>
#include <vector>

// Sound tests listen the way a user measures a render: a processor fed block by block with a
// test signal, and meters for level and clicks on what comes out.
namespace sound
{
inline float decibels (double gain) { return (float) (20.0 * std::log10 (juce::jmax (gain, 1.0e-12))); }

// A steady sine, the same on both channels, its phase kept in double precision.
struct Sine
{
    double frequency;
    float amplitude;

    float operator() (juce::int64 sample, double rate) const
    {
        return amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * (double) sample / rate);
    }
};

// The input of the click figure (see HighBandPeaks): a 441.5 Hz sine at -12 dBFS with a 20 ms
// raised-cosine fade-in, the same on both channels. It has nothing above 3 kHz, and it ends half
// a cycle off after one second, so wherever old and new audio of the capture meet there is a
// step, which no grain may play across. A lower frequency keeps what feedback makes of it
// pitched up below 9 kHz (110.375 Hz ends three eighths of a cycle off).
std::pair<float, float> clickFigureSine (juce::int64 frame, double rate, double frequency = 441.5);

// A few bars of plucked chords over a bass line: harmonic, with attacks and decays, 8 s long,
// looped, peaking at -6 dBFS like mastered music turned down a little.
class Music
{
public:
    explicit Music (double rate);

    float left (juce::int64 sample) const { return bars.getSample (0, (int) (sample % bars.getNumSamples())); }
    float right (juce::int64 sample) const { return bars.getSample (1, (int) (sample % bars.getNumSamples())); }

private:
    juce::AudioBuffer<float> bars;
};

// Clicks are what a smooth signal below 3 kHz does not have: energy above 9 kHz. The meter
// high-passes the output steeply at 9 kHz and keeps the worst peak and the 1 ms windows
// whose peak exceeds a threshold.
class ClickMeter
{
public:
    explicit ClickMeter (double rate, float thresholdDecibels = -60.0f);

    void measure (const juce::AudioBuffer<float>& output);

    float worstDecibels() const { return decibels (worst); }
    // The worst so far, after which the reading starts again: for one meter that listens on
    // across the parts of a run, its filters never starting over.
    float takeWorstDecibels();
    double clicksPerSecond() const { return measuredSamples > 0 ? clicks * rate / (double) measuredSamples : 0.0; }

private:
    double rate;
    float threshold;
    std::vector<juce::dsp::IIR::Filter<float>> sections[2];
    int windowLength, windowFill = 0;
    float windowPeak = 0.0f, worst = 0.0f;
    int clicks = 0;
    int settling = 0;
    bool settled = false;
    juce::int64 measuredSamples = 0;
};

// A processor at a given block length, seeded so that every run hears the same grains.
class Rig
{
public:
    explicit Rig (int blockLength, double sampleRate = 48000.0, juce::int64 seed = 11);

    void set (const juce::Identifier& parameter, float plainValue);
    // Chooses a factory preset, as a host's preset menu does.
    void choose (int program);

    // Runs seconds of the signal (frame index to left and right sample) through the processor
    // and hands every input and output block to inspect.
    using Signal = std::function<std::pair<float, float> (juce::int64)>;
    using Inspect = std::function<void (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output)>;
    void run (double seconds, const Signal& signal, const Inspect& inspect = {});

    const double rate;
    const int block;

private:
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    DRProcessor processor;
    juce::AudioBuffer<float> input, output;
    juce::MidiBuffer midi;
    juce::int64 frame = 0;
};
} // namespace sound
