#include "engine/DRHalfBandInterpolator.h"
#include "engine/DRHalfBandFilter.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int historyLength = DRHalfBandFilter::numEvenTaps - 1;
// The even output of input m spans inputs m - 47 .. m, centred on m - 23.5; the odd output, half
// a sample later, is input m - 23 itself.
constexpr int middleLag = DRHalfBandFilter::numEvenTaps / 2 - 1;
} // namespace

DRHalfBandInterpolator::DRHalfBandInterpolator()
{
    const float* evenTaps = DRHalfBandFilter::evenTaps();
    taps.assign (evenTaps, evenTaps + DRHalfBandFilter::numEvenTaps);

    for (auto& tap : taps)
        tap *= 2.0f;
}

void DRHalfBandInterpolator::prepare (int maxInputBlock)
{
    const int maxBlock = std::max (1, maxInputBlock);

    for (auto& channel : history)
        channel.assign ((size_t) (historyLength + maxBlock), 0.0f);

    evenOutputs.assign ((size_t) maxBlock, 0.0f);
}

void DRHalfBandInterpolator::reset()
{
    for (auto& channel : history)
        std::fill (channel.begin(), channel.end(), 0.0f);
}

void DRHalfBandInterpolator::process (const float* const* input, float* const* output, int numInputs)
{
    for (int channel = 0; channel < 2; ++channel)
    {
        float* in = history[(size_t) channel].data();
        float* out = output[channel];
        std::memcpy (in + historyLength, input[channel], sizeof (float) * (size_t) numInputs);

        DRHalfBandFilter::filter (instructionSet, taps.data(), in, nullptr, evenOutputs.data(), numInputs);

        // The middle tap, a half, doubled by the zeros between the inputs: the input itself.
        const float* middle = in + historyLength - middleLag;

        for (int i = 0; i < numInputs; ++i)
        {
            out[2 * i] = evenOutputs[(size_t) i];
            out[2 * i + 1] = middle[i];
        }

        std::memmove (in, in + numInputs, sizeof (float) * (size_t) historyLength);
    }
}

int DRHalfBandInterpolator::getMemoryLength()
{
    return DRHalfBandFilter::numEvenTaps;
}

void DRHalfBandInterpolator::useInstructionSet (DRInstructionSet set)
{
    instructionSet = runnableInstructionSet (set);
}
