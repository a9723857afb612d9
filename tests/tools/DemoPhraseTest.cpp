/*
 * Checks generated phrases for exact length, two channels and a fixed peak at several sample
 * rates, and for sound that lasts and differs between the sides.
 */
#include "DemoPhrase.h"

#include <gtest/gtest.h>

TEST (DemoPhrase, LengthChannelsAndPeakAtEveryRate)
{
    struct Case
    {
        double sampleRate, seconds;
    };
    const Case cases[] = { { 48000.0, 8.0 }, { 44100.0, 8.0 }, { 96000.0, 2.5 }, { 22050.0, 0.3 } };
    const float expectedPeak = juce::Decibels::decibelsToGain (render::demoPeakDecibels);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sampleRate);
        const auto phrase = render::makeDemoPhrase (c.sampleRate, c.seconds);
        EXPECT_EQ (phrase.getNumChannels(), 2);
        // Rounded, not truncated: 22050 * 0.3 must give 6615 even if the product falls just short
        // of it.
        EXPECT_EQ (phrase.getNumSamples(), (int) std::lround (c.sampleRate * c.seconds));
        EXPECT_NEAR (phrase.getMagnitude (0, phrase.getNumSamples()), expectedPeak, 1.0e-4f);
    }
}

TEST (DemoPhrase, SoundsThroughoutOnBothSidesAndDiffersBetweenThem)
{
    const double rate = 48000.0;
    const auto phrase = render::makeDemoPhrase (rate, 8.0);
    const int second = (int) rate;

    // 8 s at 48000 divides into exactly eight windows, so none reads past the end.
    for (int start = 0; start < phrase.getNumSamples(); start += second)
        for (int channel = 0; channel < 2; ++channel)
            EXPECT_GT (phrase.getRMSLevel (channel, start, second), 0.01f) << "second " << start / second << " channel " << channel;

    // The mean absolute difference is 0 for a phrase that is the same on both sides, which then
    // fails.
    double difference = 0.0;
    for (int i = 0; i < phrase.getNumSamples(); ++i)
        difference += std::abs (phrase.getSample (0, i) - phrase.getSample (1, i));
    EXPECT_GT (difference / phrase.getNumSamples(), 0.005);
}
