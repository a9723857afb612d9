#include "ToneAnalysis.h"
#include "engine/DRBandLimitedResampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace toneAnalysis;

namespace
{
// Input the kernel is still filling up with at the start is left out of every measurement.
constexpr int settleSamples = 1024;

std::vector<float> resampleSine (double ratio, double inputFrequency, int channel)
{
    SineSource source (inputFrequency);
    LoneGroupResampler resampler (ratio, 512);

    const int total = settleSamples + fftSize;
    juce::AudioBuffer<float> out (2, total);
    for (int start = 0; start < total; start += 512)
        resampler.process (source, out, start, juce::jmin (512, total - start));

    const float* data = out.getReadPointer (channel, settleSamples);
    return { data, data + fftSize };
}

// Images when pitching down, aliases when pitching up.
const std::vector<double> ratios = groupRatios();
} // namespace

// A tone the transposition keeps below 0.45 of the rate it ends up at: whatever else comes out
// (the images of pitching down, the folds of pitching up) is at least 70 dB below it.
TEST (BandLimitedResampler, TonesInTheBandComeOutAloneWithImagesAndAliasesSeventyDecibelsDown)
{
    for (const double ratio : ratios)
    {
        const double top = 0.45 / std::max (1.0, ratio);

        for (const double share : { 0.1, 0.4, 0.7, 0.9, 1.0 })
        {
            const double input = share * top;
            SCOPED_TRACE (testing::Message() << "ratio " << ratio << ", input at " << input << " of the rate");

            for (int channel = 0; channel < 2; ++channel)
            {
                const auto out = resampleSine (ratio, input, channel);
                const double wanted = amplitudeAt (out, input * ratio);
                const double others = strongestOtherAmplitude (out, input * ratio);

                EXPECT_LT (decibels (others) - decibels (wanted), -70.0) << "channel " << channel;
            }
        }
    }
}

TEST (BandLimitedResampler, PassBandIsFlatWithinHalfADecibelToFourTenthsOfTheLowerRate)
{
    for (const double ratio : ratios)
    {
        const double edge = 0.4 / std::max (1.0, ratio);

        for (const double share : { 0.02, 0.25, 0.5, 0.75, 0.9, 1.0 })
        {
            const double input = share * edge;
            const auto out = resampleSine (ratio, input, 0);

            EXPECT_NEAR (decibels (amplitudeAt (out, input * ratio)), 0.0, 0.5)
                << "ratio " << ratio << ", input at " << input << " of the rate";
        }
    }
}

// Above the band, input that would fold back into it when pitching up is removed first.
TEST (BandLimitedResampler, InputAboveTheOutputBandIsRemovedBeforeItCanFold)
{
    for (const double ratio : ratios)
    {
        if (ratio <= 1.0)
            continue;

        // Output-rate frequencies from just past the fold-over guard to the input's own Nyquist.
        for (const double atOutput : { 0.55, 0.6, 0.75, 0.9, 1.1, 1.4, 1.9 })
        {
            const double input = atOutput / ratio;
            if (input >= 0.5)
                continue;

            SCOPED_TRACE (testing::Message() << "ratio " << ratio << ", input at " << input << " of the rate");
            const auto out = resampleSine (ratio, input, 0);

            EXPECT_LT (decibels (strongestOtherAmplitude (out, -1.0)), -70.0);
        }
    }
}

TEST (BandLimitedResampler, ReadsTheRatioTimesTheOutputFromItsSource)
{
    struct CountingSource : juce::AudioSource
    {
        void prepareToPlay (int, double) override {}
        void releaseResources() override {}
        void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override
        {
            info.clearActiveBufferRegion();
            pulled += info.numSamples;
        }
        long long pulled = 0;
    };

    for (const double ratio : ratios)
    {
        CountingSource source;
        DRBandLimitedResampler resampler;
        resampler.prepare (512, 4.0);
        resampler.setRatio (ratio);

        // Pitching up, it renders at twice the rate for a decimator.
        juce::AudioBuffer<float> out (2, 2 * 512);
        for (int block = 0; block < 100; ++block)
            resampler.process (source, out, 0, 512);

        EXPECT_NEAR ((double) source.pulled, ratio * 100 * 512, ratio + 1.0) << "ratio " << ratio;
    }
}
