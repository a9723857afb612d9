#include "engine/DRHalfBandDecimator.h"
#include "engine/DRKaiserSinc.h"
#include "engine/DRSimdDispatch.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cstring>

namespace
{
// 48 non-zero taps (95 in all) with a Kaiser window of beta 7.5: the band from 0.45 to 0.55 of
// the output rate is the transition.
constexpr int numEvenTaps = 48;
constexpr double kaiserBeta = 7.5;

// out[i] = half * odds[i] + sum over j of taps[j] * evens[i + j]: a vector of outputs at a time,
// each summing all its taps in a register before it is stored.
using FilterFunction = void (*) (const float* taps, const float* evens, const float* odds, float* out, int numOutputs);

void filterOne (const float* taps, const float* evens, const float* odds, float* out, int i)
{
    float sum = 0.5f * odds[i];
    for (int j = 0; j < numEvenTaps; ++j)
        sum += taps[j] * evens[i + j];
    out[i] = sum;
}

void filterPortable (const float* taps, const float* evens, const float* odds, float* out, int numOutputs)
{
    using Vector = juce::dsp::SIMDRegister<float>;
    constexpr int width = (int) Vector::SIMDNumElements;
    const auto load = [] (const float* source)
    {
        Vector v;
        std::memcpy (&v.value, source, sizeof (v.value));
        return v;
    };

    int i = 0;
    for (; i + width <= numOutputs; i += width)
    {
        auto sum = load (odds + i) * 0.5f;
        for (int j = 0; j < numEvenTaps; ++j)
            sum += load (evens + i + j) * taps[j];
        std::memcpy (out + i, &sum.value, sizeof (sum.value));
    }

    // The same multiplies and adds in the same order as a lane of the vectors above.
    for (; i < numOutputs; ++i)
        filterOne (taps, evens, odds, out, i);
}

#if DRISSEL_HAS_AVX2_PATH
DRISSEL_AVX2_FMA void filterAvx2 (const float* taps, const float* evens, const float* odds, float* out, int numOutputs)
{
    int i = 0;
    for (; i + 8 <= numOutputs; i += 8)
    {
        __m256 sum = _mm256_mul_ps (_mm256_set1_ps (0.5f), _mm256_loadu_ps (odds + i));
        for (int j = 0; j < numEvenTaps; ++j)
            sum = _mm256_fmadd_ps (_mm256_set1_ps (taps[j]), _mm256_loadu_ps (evens + i + j), sum);
        _mm256_storeu_ps (out + i, sum);
    }

    // The last outputs one at a time, with the same fused multiply-adds in the same order as
    // a lane of the vectors above, so that an output does not depend on where a block ends.
    for (; i < numOutputs; ++i)
    {
        __m128 sum = _mm_mul_ss (_mm_set_ss (0.5f), _mm_set_ss (odds[i]));
        for (int j = 0; j < numEvenTaps; ++j)
            sum = _mm_fmadd_ss (_mm_set_ss (taps[j]), _mm_set_ss (evens[i + j]), sum);
        out[i] = _mm_cvtss_f32 (sum);
    }
}

const FilterFunction filter = processorHasAvx2AndFma() ? filterAvx2 : filterPortable;
#else
const FilterFunction filter = filterPortable;
#endif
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
    const int maxBlock = std::max (1, maxOutputBlock);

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

        filter (evenTaps.data(), evens, odds, out, numOutputs);

        std::memmove (evens, evens + numOutputs, sizeof (float) * (size_t) evenHistory);
        std::memmove (odds, odds + numOutputs, sizeof (float) * (size_t) oddDelay);
    }
}
