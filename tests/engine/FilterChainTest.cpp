#include "engine/DRFilterChain.h"

#include <gtest/gtest.h>

// The chain runs all six filters of both channels sample by sample; whatever the rate and the
// block lengths, it must give exactly what the framework's filters give run one after another
// over each channel, including their snapping of a decayed state to zero after every block
// (which the chain does when asked).
TEST (FilterChain, SameSamplesAsTheFrameworksFiltersInSeries)
{
    using Coefficients = juce::dsp::IIR::Coefficients<float>;
    using Filter = juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<float>, Coefficients>;

    for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
        for (const int blockLength : { 1, 7, 100, 512 })
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, blocks of " << blockLength);

            const std::array<Coefficients::Ptr, DRFilterChain::numFilters> designs {
                Coefficients::makeLowPass (rate, 18000.0f),
                Coefficients::makeHighPass (rate, 20.0f),
                Coefficients::makePeakFilter (rate, (float) (rate / 3.0), 128.0f, 0.5f),
                Coefficients::makePeakFilter (rate, (float) (rate * 0.25), 128.0f, 0.75f),
                Coefficients::makePeakFilter (rate, (float) (rate / 5.0), 128.0f, 0.9f),
                Coefficients::makePeakFilter (rate, (float) (rate / 2.5), 128.0f, 0.9f)
            };

            const juce::dsp::ProcessSpec spec { rate, (juce::uint32) blockLength, 2 };
            std::array<Filter, DRFilterChain::numFilters> reference;
            for (size_t f = 0; f < reference.size(); ++f)
            {
                *reference[f].state = *designs[f];
                reference[f].prepare (spec);
            }

            DRFilterChain chain;
            chain.prepare (designs);

            juce::Random noise (5);
            juce::AudioBuffer<float> a (2, blockLength), b (2, blockLength);

            // Noise, then silence in which the filters decay below the snapping threshold.
            for (int block = 0; block * blockLength < (int) rate; ++block)
            {
                const bool silent = block * blockLength >= (int) rate / 4;

                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < blockLength; ++i)
                        a.setSample (ch, i, silent ? 0.0f : noise.nextFloat() - 0.5f);
                b.makeCopyOf (a);

                juce::dsp::AudioBlock<float> view (a);
                juce::dsp::ProcessContextReplacing<float> context (view);
                for (auto& filter : reference)
                    filter.process (context);

                chain.process (b.getWritePointer (0), b.getWritePointer (1), blockLength);
                chain.snapToZero();

                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < blockLength; ++i)
                        ASSERT_EQ (a.getSample (ch, i), b.getSample (ch, i)) << "block " << block << " channel " << ch << " sample " << i;
            }

            // At the lower rates the silence is long enough for the state to have been snapped.
            if (rate <= 48000.0)
            {
                EXPECT_EQ (b.getMagnitude (0, blockLength), 0.0f);
            }
        }
}
