#include "engine/DRFilterChain.h"

#if JUCE_USE_SSE_INTRINSICS
 #include <emmintrin.h>
#endif

void DRFilterChain::prepare (const std::array<Coefficients::Ptr, numFilters>& designs)
{
    for (size_t f = 0; f < biquads.size(); ++f)
    {
        jassert (designs[f] != nullptr && designs[f]->getFilterOrder() == 2);
        const float* raw = designs[f]->getRawCoefficients();
        biquads[f] = { raw[0], raw[1], raw[2], raw[3], raw[4] };
    }

    reset();
}

void DRFilterChain::reset()
{
    for (auto& s : state1)
        s = {};
    for (auto& s : state2)
        s = {};
}

void DRFilterChain::process (float* left, float* right, int numSamples)
{
    auto s1 = state1;
    auto s2 = state2;

#if JUCE_USE_SSE_INTRINSICS
    // Left and right in the two low lanes of one register: one multiply or add per step for
    // both channels, each lane computing exactly what the scalar form below computes.
    struct Lanes
    {
        __m128 b0, b1, b2, a1, a2;
    };

    Lanes c[numFilters];
    __m128 v1[numFilters], v2[numFilters];

    for (size_t f = 0; f < (size_t) numFilters; ++f)
    {
        c[f] = { _mm_set1_ps (biquads[f].b0), _mm_set1_ps (biquads[f].b1), _mm_set1_ps (biquads[f].b2),
                 _mm_set1_ps (biquads[f].a1), _mm_set1_ps (biquads[f].a2) };
        v1[f] = _mm_setr_ps (s1[f][0], s1[f][1], 0.0f, 0.0f);
        v2[f] = _mm_setr_ps (s2[f][0], s2[f][1], 0.0f, 0.0f);
    }

    for (int i = 0; i < numSamples; ++i)
    {
        __m128 x = _mm_unpacklo_ps (_mm_load_ss (left + i), _mm_load_ss (right + i));

        for (size_t f = 0; f < (size_t) numFilters; ++f)
        {
            const __m128 out = _mm_add_ps (_mm_mul_ps (x, c[f].b0), v1[f]);
            v1[f] = _mm_add_ps (_mm_sub_ps (_mm_mul_ps (x, c[f].b1), _mm_mul_ps (out, c[f].a1)), v2[f]);
            v2[f] = _mm_sub_ps (_mm_mul_ps (x, c[f].b2), _mm_mul_ps (out, c[f].a2));
            x = out;
        }

        _mm_store_ss (left + i, x);
        _mm_store_ss (right + i, _mm_shuffle_ps (x, x, _MM_SHUFFLE (1, 1, 1, 1)));
    }

    for (size_t f = 0; f < (size_t) numFilters; ++f)
    {
        alignas (16) float lanes[4];
        _mm_store_ps (lanes, v1[f]);
        s1[f] = { lanes[0], lanes[1] };
        _mm_store_ps (lanes, v2[f]);
        s2[f] = { lanes[0], lanes[1] };
    }
#else
    const auto c = biquads;

    for (int i = 0; i < numSamples; ++i)
    {
        float x[2] = { left[i], right[i] };

        for (size_t f = 0; f < (size_t) numFilters; ++f)
        {
            for (size_t ch = 0; ch < 2; ++ch)
            {
                const float in = x[ch];
                const float out = (in * c[f].b0) + s1[f][ch];
                s1[f][ch] = (in * c[f].b1) - (out * c[f].a1) + s2[f][ch];
                s2[f][ch] = (in * c[f].b2) - (out * c[f].a2);
                x[ch] = out;
            }
        }

        left[i] = x[0];
        right[i] = x[1];
    }
#endif

    state1 = s1;
    state2 = s2;
}

void DRFilterChain::snapToZero()
{
    for (auto* states : { &state1, &state2 })
        for (auto& filter : *states)
            for (auto& value : filter)
                juce::dsp::util::snapToZero (value);
}
