/*
 * Each channel's history sits at the front of its even and odd buffers, process appends a block
 * behind it, filters, then slides the newest samples forward, so prepare must come first.
 */
#include "engine/DRHalfBandDecimator.h"
#include "engine/DRHalfBandFilter.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int evenHistory = DRHalfBandFilter::numEvenTaps - 1;
constexpr int oddDelay = DRHalfBandFilter::middleDelay;
} // namespace

void DRHalfBandDecimator::prepare (int maxOutputBlock)
{
    const int maxBlock = std::max (1, maxOutputBlock);

    for (int channel = 0; channel < 2; ++channel)
    {
        // Assigning zeroes too, so preparing also forgets the old stream.
        even[channel].assign ((size_t) (evenHistory + maxBlock), 0.0f);
        odd[channel].assign ((size_t) (oddDelay + maxBlock), 0.0f);
    }
}

void DRHalfBandDecimator::reset()
{
    for (int channel = 0; channel < 2; ++channel)
    {
        std::fill (even[channel].begin(), even[channel].end(), 0.0f);
        std::fill (odd[channel].begin(), odd[channel].end(), 0.0f);
    }
}

void DRHalfBandDecimator::process (const float* const* input, float* const* output, int numOutputs)
{
    for (int channel = 0; channel < 2; ++channel)
    {
        const float* in = input[channel];
        float* evens = even[channel].data();
        float* odds = odd[channel].data();

        for (int i = 0; i < numOutputs; ++i)
        {
            // Output 100 sums even samples 53 to 100, inputs 106 to 200, whose middle, input 153,
            // is odd sample 76, hence the delay of 24.
            evens[evenHistory + i] = in[2 * i];
            odds[oddDelay + i] = in[2 * i + 1];
        }

        DRHalfBandFilter::filter (instructionSet, DRHalfBandFilter::evenTaps(), evens, odds, output[channel],
                                  numOutputs);

        // Regions overlap when a block is shorter than the history, which memcpy would not allow.
        std::memmove (evens, evens + numOutputs, sizeof (float) * (size_t) evenHistory);
        std::memmove (odds, odds + numOutputs, sizeof (float) * (size_t) oddDelay);
    }
}

int DRHalfBandDecimator::getMemoryLength()
{
    // An even sample last counts 47 outputs after its own.
    return DRHalfBandFilter::numEvenTaps;
}

void DRHalfBandDecimator::useInstructionSet (DRInstructionSet set)
{
    instructionSet = runnableInstructionSet (set);
}
