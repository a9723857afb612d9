#include "InstructionSets.h"
#include "engine/DRHalfBandFilter.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <vector>

namespace
{
using HalfBandLoops = EachInstructionSet;

// The filter's sums in double precision, as its header states them.
std::vector<double> referenceOutputs (const float* taps, const std::vector<float>& in, const float* halfOf,
                                      int numOutputs)
{
    std::vector<double> out ((size_t) numOutputs);
    for (int i = 0; i < numOutputs; ++i)
    {
        double sum = halfOf != nullptr ? 0.5 * (double) halfOf[i] : 0.0;
        for (int j = 0; j < DRHalfBandFilter::numEvenTaps; ++j)
            sum += (double) taps[j] * (double) in[(size_t) (i + j)];
        out[(size_t) i] = sum;
    }
    return out;
}
} // namespace

DRISSEL_FOR_EACH_INSTRUCTION_SET (HalfBandFilter, HalfBandLoops);

// Every copy gives the double-precision sums but for float rounding, for every length of block
// (the vectors of two widths and the outputs one by one at the end), with the decimator's
// delayed half and without it; the AVX-512 copy gives the AVX2 copy's outputs to the bit. In
// every copy an output is the same to the bit whatever the length of the block it falls in, be
// it worked out in a vector of either width or alone at the end, as the plug-in's output is
// whatever the host's blocks.
TEST_P (HalfBandLoops, GiveTheFiltersSumsForEveryLengthOfBlock)
{
    const float* taps = DRHalfBandFilter::evenTaps();
    juce::Random random (5);
    constexpr int longest = 130;
    std::vector<float> in (DRHalfBandFilter::numEvenTaps - 1 + longest), halves (longest);
    for (auto& x : in)
        x = 2.0f * random.nextFloat() - 1.0f;
    for (auto& x : halves)
        x = 2.0f * random.nextFloat() - 1.0f;

    for (const bool withHalves : { false, true })
    {
        const float* halfOf = withHalves ? halves.data() : nullptr;
        std::vector<float> inTheLongest ((size_t) longest);
        DRHalfBandFilter::filter (GetParam(), taps, in.data(), halfOf, inTheLongest.data(), longest);

        for (int numOutputs = 1; numOutputs <= longest; ++numOutputs)
        {
            SCOPED_TRACE (testing::Message() << numOutputs << " outputs, halves " << withHalves);
            const auto expected = referenceOutputs (taps, in, halfOf, numOutputs);
            std::vector<float> out ((size_t) numOutputs + 1, 99.0f);
            DRHalfBandFilter::filter (GetParam(), taps, in.data(), halfOf, out.data(), numOutputs);

            for (int i = 0; i < numOutputs; ++i)
            {
                ASSERT_NEAR (out[(size_t) i], expected[(size_t) i], 2e-6) << "output " << i;
                ASSERT_EQ (out[(size_t) i], inTheLongest[(size_t) i])
                    << "output " << i << " differs from the same output in a block of " << longest;
            }
            EXPECT_EQ (out[(size_t) numOutputs], 99.0f) << "wrote past its outputs";

            if (GetParam() == DRInstructionSet::avx512)
            {
                std::vector<float> avx2 ((size_t) numOutputs);
                DRHalfBandFilter::filter (DRInstructionSet::avx2, taps, in.data(), halfOf, avx2.data(), numOutputs);
                for (int i = 0; i < numOutputs; ++i)
                    ASSERT_EQ (out[(size_t) i], avx2[(size_t) i]) << "output " << i;
            }
        }
    }
}
