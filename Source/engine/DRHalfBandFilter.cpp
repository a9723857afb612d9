#include "engine/DRHalfBandFilter.h"
#include "engine/DRKaiserSinc.h"
#include "engine/DRSimdDispatch.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cstring>

namespace
{
using DRHalfBandFilter::numEvenTaps;

// 48 non-zero taps (95 in all) with a Kaiser window of beta 7.5: the band from 0.45 to 0.55 of
// the lower rate is the transition.
constexpr double kaiserBeta = 7.5;

std::array<float, numEvenTaps> designTaps()
{
    // Taps h[n], n = 0 .. 2M with M = numEvenTaps - 1 odd: h[M] = 1/2, h[M +- even] = 0, the
    // others a windowed sinc at a quarter of the higher rate; they all land on even n.
    constexpr int middle = numEvenTaps - 1;
    std::array<double, numEvenTaps> taps {};
    double sum = 0.0;

    for (int j = 0; j < numEvenTaps; ++j)
    {
        const double x = (double) (2 * j - middle);
        taps[(size_t) j] =
            0.5 * DRKaiserSinc::sinc (0.5 * x) * DRKaiserSinc::window (x / (double) (middle + 1), kaiserBeta);
        sum += taps[(size_t) j];
    }

    // DC passes at exactly unity: the even taps and the middle one each carry half.
    std::array<float, numEvenTaps> scaled {};
    for (int j = 0; j < numEvenTaps; ++j)
        scaled[(size_t) j] = (float) (taps[(size_t) j] * 0.5 / sum);
    return scaled;
}

using FilterFunction = void (*) (const float* taps, const float* in, const float* halfOf, float* out, int numOutputs);

void filterPortable (const float* taps, const float* in, const float* halfOf, float* out, int numOutputs)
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
        auto sum = halfOf != nullptr ? load (halfOf + i) * 0.5f : Vector::expand (0.0f);
        for (int j = 0; j < numEvenTaps; ++j)
            sum += load (in + i + j) * taps[j];
        std::memcpy (out + i, &sum.value, sizeof (sum.value));
    }

    // The same multiplies and adds in the same order as a lane of the vectors above.
    for (; i < numOutputs; ++i)
    {
        float sum = halfOf != nullptr ? 0.5f * halfOf[i] : 0.0f;
        for (int j = 0; j < numEvenTaps; ++j)
            sum += taps[j] * in[i + j];
        out[i] = sum;
    }
}

#if DRISSEL_HAS_AVX2_PATH
DRISSEL_AVX2_FMA void filterAvx2 (const float* taps, const float* in, const float* halfOf, float* out, int numOutputs)
{
    int i = 0;
    for (; i + 8 <= numOutputs; i += 8)
    {
        __m256 sum = halfOf != nullptr ? _mm256_mul_ps (_mm256_set1_ps (0.5f), _mm256_loadu_ps (halfOf + i))
                                       : _mm256_setzero_ps();
        for (int j = 0; j < numEvenTaps; ++j)
            sum = _mm256_fmadd_ps (_mm256_set1_ps (taps[j]), _mm256_loadu_ps (in + i + j), sum);
        _mm256_storeu_ps (out + i, sum);
    }

    // The last outputs one at a time, with the same fused multiply-adds in the same order as
    // a lane of the vectors above.
    for (; i < numOutputs; ++i)
    {
        __m128 sum = halfOf != nullptr ? _mm_mul_ss (_mm_set_ss (0.5f), _mm_set_ss (halfOf[i])) : _mm_setzero_ps();
        for (int j = 0; j < numEvenTaps; ++j)
            sum = _mm_fmadd_ss (_mm_set_ss (taps[j]), _mm_set_ss (in[i + j]), sum);
        out[i] = _mm_cvtss_f32 (sum);
    }
}

const FilterFunction chosenFilter = processorHasAvx2AndFma() ? filterAvx2 : filterPortable;
#else
const FilterFunction chosenFilter = filterPortable;
#endif
} // namespace

const float* DRHalfBandFilter::evenTaps()
{
    static const auto taps = designTaps();
    return taps.data();
}

void DRHalfBandFilter::filter (const float* taps, const float* in, const float* halfOf, float* out, int numOutputs)
{
    chosenFilter (taps, in, halfOf, out, numOutputs);
}
