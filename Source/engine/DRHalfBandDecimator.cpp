#include "engine/DRHalfBandDecimator.h"
#include "engine/DRKaiserSinc.h"

#include <algorithm>
#include <cstring>

namespace
{
// 48 non-zero taps (95 in all) with a Kaiser window of beta 7.5: the band from 0.45 to 0.55 of
// the output rate is the transition.
constexpr int numEvenTaps = 48;
constexpr double kaiserBeta = 7.5;
} // namespace

DRHalfBandDecimator::DRHalfBandDecimator()
{
    // Taps h[n], n = 0 .. 2M with M = numEvenTaps - 1 odd: h[M] = 1/2, h[M +- even] = 0, the
    // others a windowed sinc at a quarter of the input rate; they all land on even n.
    const int middle = numEvenTaps - 1;
    evenTaps.resize ((size_t) numEvenTaps);
    double sum = 0.0;

    for (int j = 0; j < numEvenTaps; ++j)
    {
        const double x = (double) (2 * j - middle);
        const double tap = 0.5 * DRKaiserSinc::sinc (0.5 * x) * DRKaiserSinc::window (x / (double) (middle + 1), kaiserBeta);
        evenTaps[(size_t) j] = (float) tap;
        sum += tap;
    }

    // DC passes at exactly unity: the even taps and the middle one each carry half.
    for (auto& tap : evenTaps)
        tap = (float) (tap * 0.5 / sum);

    oddDelay = (middle + 1) / 2;
}

void DRHalfBandDecimator::prepare (int maxOutputBlock)
{
    maxBlock = std::max (1, maxOutputBlock);

    for (int channel = 0; channel < 2; ++channel)
    {
        even[channel].assign ((size_t) (numEvenTaps - 1 + maxBlock), 0.0f);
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
    const int evenHistory = numEvenTaps - 1;

    for (int channel = 0; channel < 2; ++channel)
    {
        const float* in = input[channel];
        float* evens = even[channel].data();
        float* odds = odd[channel].data();
        float* out = output[channel];

        for (int i = 0; i < numOutputs; ++i)
        {
            evens[evenHistory + i] = in[2 * i];
            odds[oddDelay + i] = in[2 * i + 1];
        }

        for (int i = 0; i < numOutputs; ++i)
            out[i] = 0.5f * odds[i];

        // Tap by tap over the whole block: the inner loop runs along the outputs, which the
        // compiler vectorises without reordering any sum.
        for (int j = 0; j < numEvenTaps; ++j)
        {
            const float tap = evenTaps[(size_t) j];
            const float* from = evens + j;

            for (int i = 0; i < numOutputs; ++i)
                out[i] += tap * from[i];
        }

        std::memmove (evens, evens + numOutputs, sizeof (float) * (size_t) evenHistory);
        std::memmove (odds, odds + numOutputs, sizeof (float) * (size_t) oddDelay);
    }
}
