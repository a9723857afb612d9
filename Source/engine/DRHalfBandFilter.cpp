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
        auto even = halfOf != nullptr ? load (halfOf + i) * 0.5f : Vector::expand (0.0f);
        auto odd = Vector::expand (0.0f);
        for (int j = 0; j < numEvenTaps; j += 2)
        {
            even += load (in + i + j) * taps[j];
            odd += load (in + i + j + 1) * taps[j + 1];
        }
        const auto sum = even + odd;
        std::memcpy (out + i, &sum.value, sizeof (sum.value));
    }

    // The same multiplies and adds in the same order as a lane of the vectors above.
    for (; i < numOutputs; ++i)
    {
        float even = halfOf != nullptr ? 0.5f * halfOf[i] : 0.0f, odd = 0.0f;
        for (int j = 0; j < numEvenTaps; j += 2)
        {
            even += taps[j] * in[i + j];
            odd += taps[j + 1] * in[i + j + 1];
        }
        out[i] = even + odd;
    }
}

#if DRISSEL_HAS_AVX2_PATH
// Each output sums its taps in two chains, the even ones and the odd ones, added at the end:
// one chain of 48 multiply-adds would leave the processor waiting on each addition's result.
// Several vectors of outputs a step share each tap's broadcast.
template <int vectors>
DRISSEL_AVX2_FMA inline void filterVectors (const float* taps, const float* in, const float* halfOf, float* out)
{
    __m256 even[vectors], odd[vectors];

    for (int v = 0; v < vectors; ++v)
    {
        even[v] = halfOf != nullptr ? _mm256_mul_ps (_mm256_set1_ps (0.5f), _mm256_loadu_ps (halfOf + 8 * v))
                                    : _mm256_setzero_ps();
        odd[v] = _mm256_setzero_ps();
    }

    for (int j = 0; j < numEvenTaps; j += 2)
    {
        const __m256 evenTap = _mm256_set1_ps (taps[j]), oddTap = _mm256_set1_ps (taps[j + 1]);

        for (int v = 0; v < vectors; ++v)
        {
            even[v] = _mm256_fmadd_ps (evenTap, _mm256_loadu_ps (in + 8 * v + j), even[v]);
            odd[v] = _mm256_fmadd_ps (oddTap, _mm256_loadu_ps (in + 8 * v + j + 1), odd[v]);
        }
    }

    for (int v = 0; v < vectors; ++v)
        _mm256_storeu_ps (out + 8 * v, _mm256_add_ps (even[v], odd[v]));
}

DRISSEL_AVX2_FMA void filterAvx2From (int i, const float* taps, const float* in, const float* halfOf, float* out,
                                      int numOutputs)
{
    const auto halfAt = [halfOf] (int k) { return halfOf != nullptr ? halfOf + k : nullptr; };

    for (; i + 16 <= numOutputs; i += 16)
        filterVectors<2> (taps, in + i, halfAt (i), out + i);

    for (; i + 8 <= numOutputs; i += 8)
        filterVectors<1> (taps, in + i, halfAt (i), out + i);

    // The last outputs one at a time, with the same fused multiply-adds in the same order as
    // a lane of the vectors above.
    for (; i < numOutputs; ++i)
    {
        __m128 even = halfOf != nullptr ? _mm_mul_ss (_mm_set_ss (0.5f), _mm_set_ss (halfOf[i])) : _mm_setzero_ps();
        __m128 odd = _mm_setzero_ps();
        for (int j = 0; j < numEvenTaps; j += 2)
        {
            even = _mm_fmadd_ss (_mm_set_ss (taps[j]), _mm_set_ss (in[i + j]), even);
            odd = _mm_fmadd_ss (_mm_set_ss (taps[j + 1]), _mm_set_ss (in[i + j + 1]), odd);
        }
        out[i] = _mm_cvtss_f32 (_mm_add_ss (even, odd));
    }
}

DRISSEL_AVX2_FMA void filterAvx2 (const float* taps, const float* in, const float* halfOf, float* out, int numOutputs)
{
    filterAvx2From (0, taps, in, halfOf, out, numOutputs);
}

DRISSEL_AVX512_INTRINSICS_BEGIN

// The same in AVX-512 registers, sixteen outputs a vector: each lane does what a lane of the
// AVX2 vectors does, so the outputs are the same to the bit.
template <int vectors>
DRISSEL_AVX512 inline void filterVectorsAvx512 (const float* taps, const float* in, const float* halfOf, float* out)
{
    __m512 even[vectors], odd[vectors];

    for (int v = 0; v < vectors; ++v)
    {
        even[v] = halfOf != nullptr ? _mm512_mul_ps (_mm512_set1_ps (0.5f), _mm512_loadu_ps (halfOf + 16 * v))
                                    : _mm512_setzero_ps();
        odd[v] = _mm512_setzero_ps();
    }

    for (int j = 0; j < numEvenTaps; j += 2)
    {
        const __m512 evenTap = _mm512_set1_ps (taps[j]), oddTap = _mm512_set1_ps (taps[j + 1]);

        for (int v = 0; v < vectors; ++v)
        {
            even[v] = _mm512_fmadd_ps (evenTap, _mm512_loadu_ps (in + 16 * v + j), even[v]);
            odd[v] = _mm512_fmadd_ps (oddTap, _mm512_loadu_ps (in + 16 * v + j + 1), odd[v]);
        }
    }

    for (int v = 0; v < vectors; ++v)
        _mm512_storeu_ps (out + 16 * v, _mm512_add_ps (even[v], odd[v]));
}

DRISSEL_AVX512 void filterAvx512 (const float* taps, const float* in, const float* halfOf, float* out, int numOutputs)
{
    const auto halfAt = [halfOf] (int k) { return halfOf != nullptr ? halfOf + k : nullptr; };
    int i = 0;

    for (; i + 32 <= numOutputs; i += 32)
        filterVectorsAvx512<2> (taps, in + i, halfAt (i), out + i);

    for (; i + 16 <= numOutputs; i += 16)
        filterVectorsAvx512<1> (taps, in + i, halfAt (i), out + i);

    filterAvx2From (i, taps, in, halfOf, out, numOutputs);
}

DRISSEL_AVX512_INTRINSICS_END
#endif

FilterFunction filterFor (DRInstructionSet set)
{
#if DRISSEL_HAS_AVX2_PATH
    if (set == DRInstructionSet::avx512)
        return filterAvx512;
    if (set == DRInstructionSet::avx2)
        return filterAvx2;
#endif
    juce::ignoreUnused (set);
    return filterPortable;
}
} // namespace

const float* DRHalfBandFilter::evenTaps()
{
    static const auto taps = designTaps();
    return taps.data();
}

void DRHalfBandFilter::filter (DRInstructionSet set, const float* taps, const float* in, const float* halfOf,
                               float* out, int numOutputs)
{
    filterFor (set) (taps, in, halfOf, out, numOutputs);
}
