#include "engine/DRRingResampler.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double sourceRate = 48000.0;

// Tones at these frequencies, as one stretch of time from the write position on.
double tones (double seconds)
{
    const double twoPi = 2.0 * juce::MathConstants<double>::pi;
    return 0.3 * std::sin (twoPi * 440.0 * seconds) + 0.2 * std::sin (twoPi * 3000.0 * seconds + 1.0)
         + 0.1 * std::sin (twoPi * 12000.0 * seconds + 2.0);
}

juce::AudioBuffer<float> ringOf (double rate, int writePosition, double (*signal) (double))
{
    const int length = juce::roundToInt (rate);
    juce::AudioBuffer<float> ring (2, length);
    for (int i = 0; i < length; ++i)
    {
        const auto value = (float) signal (i / rate);
        ring.setSample (0, (writePosition + i) % length, value);
        ring.setSample (1, (writePosition + i) % length, -value);
    }
    return ring;
}
} // namespace

// The converted ring is the same sound at the new rate: within -94 dB of the tones sampled at
// that rate, away from the two ends of the recorded stretch (the kernel's reach).
TEST (RingResampler, KeepsTheSoundAtTheNewRate)
{
    for (const double rate : { 44100.0, 96000.0, 88200.0, 32000.0 })
    {
        SCOPED_TRACE (rate);
        const int writePosition = 12345;
        auto ring = ringOf (sourceRate, writePosition, tones);
        int position = writePosition;
        convertRing (ring, position, sourceRate, rate);

        const int length = juce::roundToInt (rate);
        ASSERT_EQ (ring.getNumSamples(), length);
        ASSERT_EQ (ring.getNumChannels(), 2);
        EXPECT_EQ (position, juce::roundToInt (writePosition * rate / sourceRate));

        const auto expected = ringOf (rate, position, tones);
        double largest = 0.0;
        const int margin = juce::roundToInt (0.005 * rate);
        for (int j = margin; j < length - margin; ++j)
        {
            const int at = (position + j) % length;
            for (int channel = 0; channel < 2; ++channel)
                largest = juce::jmax (largest, (double) std::abs (ring.getSample (channel, at) - expected.getSample (channel, at)));
        }
        std::printf ("48000 -> %.0f Hz: largest difference %.2g\n", rate, largest);
        EXPECT_LT (largest, 2.0e-5); // -94 dB of full scale
    }
}

// A stored ring of another length at the same rate is only cut or padded, sample for sample.
TEST (RingResampler, SameRateOnlyChangesTheLength)
{
    juce::AudioBuffer<float> ring (2, 1000);
    for (int i = 0; i < 1000; ++i)
        for (int channel = 0; channel < 2; ++channel)
            ring.setSample (channel, i, (float) (i + 1) / (channel == 0 ? 1000.0f : -1000.0f));
    int position = 300;
    convertRing (ring, position, 48000.0, 48000.0);

    ASSERT_EQ (ring.getNumSamples(), 48000);
    EXPECT_EQ (position, 300);
    for (int j = 0; j < 1000; ++j)
    {
        const float expected = (float) ((300 + j) % 1000 + 1) / 1000.0f;
        ASSERT_EQ (ring.getSample (0, 300 + j), expected) << j;
        ASSERT_EQ (ring.getSample (1, 300 + j), -expected) << j;
    }
    EXPECT_EQ (ring.getMagnitude (1300, 48000 - 1300), 0.0f);
}

// Going down, what the new rate cannot hold is removed, not folded back: a 30 kHz tone
// recorded at 96 kHz leaves less than -100 dB at 44.1 kHz.
TEST (RingResampler, NothingFoldsBackGoingDown)
{
    auto ring = ringOf (96000.0, 0, [] (double t) { return 0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * 30000.0 * t); });
    int position = 0;
    convertRing (ring, position, 96000.0, 44100.0);

    float largest = 0.0f;
    for (int j = 500; j < 44100 - 500; ++j)
        largest = juce::jmax (largest, std::abs (ring.getSample (0, j)));
    std::printf ("30 kHz at 96 kHz -> 44.1 kHz: largest sample %.2g\n", (double) largest);
    EXPECT_LT (largest, 0.5e-5f);
}
