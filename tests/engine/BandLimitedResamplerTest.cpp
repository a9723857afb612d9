#include "InstructionSets.h"
#include "ToneAnalysis.h"
#include "engine/DRBandLimitedResampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace toneAnalysis;

namespace
{
// Input the kernel is still filling up with at the start is left out of every measurement.
constexpr int settleSamples = 1024;

std::vector<float> resampleSine (DRInstructionSet set, double ratio, double inputFrequency, int channel)
{
    SineSource source (inputFrequency);
    LoneGroupResampler resampler (ratio, 512);
    resampler.resampler.useInstructionSet (set);

    const int total = settleSamples + fftSize;
    juce::AudioBuffer<float> out (2, total);
    for (int start = 0; start < total; start += 512)
        resampler.process (source, out, start, juce::jmin (512, total - start));

    const float* data = out.getReadPointer (channel, settleSamples);
    return { data, data + fftSize };
}

// Images when pitching down, aliases when pitching up.
const std::vector<double> ratios = groupRatios();

// The same noise on every run, different on the two channels.
class NoiseSource : public juce::AudioSource
{
public:
    void prepareToPlay (int, double) override {}
    void releaseResources() override {}
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override
    {
        for (int k = 0; k < info.numSamples; ++k)
            for (int channel = 0; channel < 2; ++channel)
                info.buffer->setSample (channel, info.startSample + k, 2.0f * random.nextFloat() - 1.0f);
    }

private:
    juce::Random random { 7 };
};

// Noise with stretches of silence between, long and short, exact zeros or as near as makes no
// difference. Like a group, it says whether the block it rendered was exact silence.
class GappedNoiseSource : public juce::AudioSource
{
public:
    explicit GappedNoiseSource (float silence)
        : silence (silence)
    {}

    void prepareToPlay (int, double) override {}
    void releaseResources() override {}
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override
    {
        constexpr int pattern[] = { 300, 2000, 50, 30, 700, 5000, 10, 90 }; // sound, silence, ...
        renderedSilence = true;
        for (int k = 0; k < info.numSamples; ++k, ++position)
        {
            int at = position % 8180, stretch = 0;
            while (at >= pattern[stretch])
                at -= pattern[stretch++];
            const float sample = stretch % 2 == 0 ? 2.0f * random.nextFloat() - 1.0f : silence;
            renderedSilence = renderedSilence && sample == 0.0f;
            for (int channel = 0; channel < 2; ++channel)
                info.buffer->setSample (channel, info.startSample + k, sample);
        }
    }

    bool renderedSilence = false;

private:
    float silence;
    int position = 0;
    juce::Random random { 11 };
};

// Every ratio's output at the resampler's own rate, from the source, in blocks of the lengths
// given in turn.
juce::AudioBuffer<float> resample (juce::AudioSource& source, DRInstructionSet set, double ratio,
                                   const std::vector<int>& blockLengths, int total, const bool* silence = nullptr)
{
    DRBandLimitedResampler resampler;
    resampler.useInstructionSet (set);
    resampler.takeSilenceFrom (silence);
    resampler.prepare (512, 4.0);
    resampler.setRatio (ratio);

    const int oversampling = resampler.getOversampling();
    juce::AudioBuffer<float> out (2, total * oversampling);
    out.clear();

    for (int start = 0, block = 0; start < total; ++block)
    {
        const int length = juce::jmin (blockLengths[(size_t) block % blockLengths.size()], total - start);
        resampler.process (source, out, start * oversampling, length);
        start += length;
    }

    return out;
}

juce::AudioBuffer<float> resampleNoise (DRInstructionSet set, double ratio, const std::vector<int>& blockLengths,
                                        int total)
{
    NoiseSource source;
    return resample (source, set, ratio, blockLengths, total);
}

using ResamplerLoops = EachInstructionSet;
} // namespace

DRISSEL_FOR_EACH_INSTRUCTION_SET (BandLimitedResampler, ResamplerLoops);

// A host on another processor runs other loops: they must sound the same, and an output must
// not depend on whether it was worked out with seven others or alone at the end of a block.
TEST_P (ResamplerLoops, GiveThePortableOutputsButForRoundingWhateverTheBlocks)
{
    constexpr int total = 3000;

    for (const double ratio : ratios)
    {
        SCOPED_TRACE (testing::Message() << "ratio " << ratio);
        const auto portable = resampleNoise (DRInstructionSet::portable, ratio, { 512 }, total);
        const auto whole = resampleNoise (GetParam(), ratio, { 512 }, total);
        const auto ragged = resampleNoise (GetParam(), ratio, { 1, 7, 13, 64, 3, 200 }, total);

        for (int channel = 0; channel < 2; ++channel)
        {
            float largestDifference = 0.0f;

            for (int k = 0; k < whole.getNumSamples(); ++k)
            {
                largestDifference = std::max (
                    largestDifference, std::abs (whole.getSample (channel, k) - portable.getSample (channel, k)));
                ASSERT_EQ (ragged.getSample (channel, k), whole.getSample (channel, k))
                    << "channel " << channel << ", sample " << k;
            }

            // Noise at full scale: a sum of 24 products, each rounded, agrees to about 2^-20.
            EXPECT_LT (largestDifference, 1.0e-5f) << "channel " << channel;
        }
    }
}

// A tone the transposition keeps below 0.45 of the rate it ends up at: whatever else comes out
// (the images of pitching down, the folds of pitching up) is at least 70 dB below it.
TEST_P (ResamplerLoops, TonesInTheBandComeOutAloneWithImagesAndAliasesSeventyDecibelsDown)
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
                const auto out = resampleSine (GetParam(), ratio, input, channel);
                const double wanted = amplitudeAt (out, input * ratio);
                const double others = strongestOtherAmplitude (out, input * ratio);

                EXPECT_LT (decibels (others) - decibels (wanted), -70.0) << "channel " << channel;
            }
        }
    }
}

TEST_P (ResamplerLoops, PassBandIsFlatWithinHalfADecibelToFourTenthsOfTheLowerRate)
{
    for (const double ratio : ratios)
    {
        const double edge = 0.4 / std::max (1.0, ratio);

        for (const double share : { 0.02, 0.25, 0.5, 0.75, 0.9, 1.0 })
        {
            const double input = share * edge;
            const auto out = resampleSine (GetParam(), ratio, input, 0);

            EXPECT_NEAR (decibels (amplitudeAt (out, input * ratio)), 0.0, 0.5)
                << "ratio " << ratio << ", input at " << input << " of the rate";
        }
    }
}

// Above the band, input that would fold back into it when pitching up is removed first.
TEST_P (ResamplerLoops, InputAboveTheOutputBandIsRemovedBeforeItCanFold)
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
            const auto out = resampleSine (GetParam(), ratio, input, 0);

            EXPECT_LT (decibels (strongestOtherAmplitude (out, -1.0)), -70.0);
        }
    }
}

// The AVX2 and AVX-512 loops have copies for 8, 16 and 24 taps; a kernel of another length would
// run the portable loops on every processor.
TEST (BandLimitedResampler, EveryKernelHasALengthTheVectorLoopsHaveCopiesFor)
{
    for (const double ratio : ratios)
    {
        const int taps = DRResamplerKernels::get().forRatio (ratio).numTaps;
        EXPECT_TRUE (taps == 8 || taps == 16 || taps == 24) << "ratio " << ratio << ": " << taps << " taps";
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

// Where its input has been silent for a kernel's span, a resampler does not sum its kernels: it
// writes zeros and walks on. After the silence it must be where it would have been.
TEST (BandLimitedResampler, SkipsSilenceWithoutLosingItsPlace)
{
    constexpr int total = 20000;

    for (const double ratio : ratios)
    {
        SCOPED_TRACE (testing::Message() << "ratio " << ratio);
        GappedNoiseSource silent (0.0f), nearlySilent (1.0e-20f);
        const auto skipped =
            resample (silent, bestInstructionSet(), ratio, { 512, 37 }, total, &silent.renderedSilence);
        const auto summed =
            resample (nearlySilent, bestInstructionSet(), ratio, { 512, 37 }, total, &nearlySilent.renderedSilence);

        for (int channel = 0; channel < 2; ++channel)
            for (int k = 0; k < skipped.getNumSamples(); ++k)
                ASSERT_NEAR (skipped.getSample (channel, k), summed.getSample (channel, k), 1.0e-12f)
                    << "channel " << channel << ", sample " << k;
    }
}
