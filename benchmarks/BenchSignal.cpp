/*
 * Builds the whole input in one pass: each sample's index picks its note and the time since that
 * note began, from which its harmonics, decay and noise level follow.
 */
#include "BenchSignal.h"

#include <cmath>
#include <iterator>
#include <random>

juce::AudioBuffer<float> makeBenchSignal (double sampleRate, int numSamples)
{
    // An A minor arpeggio over one cycle, each note with four decaying harmonics.
    static constexpr double noteHz[] = { 220.0, 261.63, 329.63, 440.0, 329.63, 261.63 };
    constexpr int numNotes = (int) std::size (noteHz);
    // At 48 kHz this is 48000 * 1.5 / 6 = 12000 samples a note, so 72000 a cycle.
    const int noteLength = juce::roundToInt (sampleRate * benchSignalCycleSeconds / numNotes);

    juce::AudioBuffer<float> signal (2, numSamples);
    std::mt19937 generator (20240611u);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

    for (int i = 0; i < numSamples; ++i)
    {
        const double hz = noteHz[(i / noteLength) % numNotes];
        const double t = (i % noteLength) / sampleRate;
        const double envelope = std::exp (-6.0 * t);

        double tone = 0.0;
        for (int harmonic = 1; harmonic <= 4; ++harmonic)
            tone += std::sin (juce::MathConstants<double>::twoPi * hz * harmonic * t) / harmonic;

        // The harmonics sum to at most 1 + 1/2 + 1/3 + 1/4, about 2.08, so with the noise the peak
        // stays below 0.64.
        const auto sample = (float) (0.3 * envelope * tone);
        signal.setSample (0, i, sample + 0.01f * noise (generator));
        signal.setSample (1, i, 0.9f * sample + 0.01f * noise (generator));
    }

    return signal;
}
