#include "engine/DRFilterChain.h"

#include <algorithm>
#include <type_traits>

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
    if (numSamples <= 0)
        return;

    auto s1 = state1;
    auto s2 = state2;

#if JUCE_USE_SSE_INTRINSICS
    // Two filters of both channels in one register, [left f, right f, left f+1, right f+1], and
    // the filters skewed in time: at step t filter f works on sample t - f, the sample that filter
    // f - 1 finished one step before. Every filter then runs at every step, three registers for
    // the six, instead of one after another for each sample; each lane computes exactly what the
    // scalar form below computes, in the same order.
    static_assert (numFilters % 2 == 0);
    constexpr int numPairs = numFilters / 2;

    struct Lanes
    {
        __m128 b0, b1, b2, a1, a2;
    };

    Lanes c[numPairs];
    __m128 v1[numPairs], v2[numPairs], out[numPairs];

    for (int r = 0; r < numPairs; ++r)
    {
        const auto& low = biquads[(size_t) (2 * r)];
        const auto& high = biquads[(size_t) (2 * r + 1)];
        c[r] = { _mm_setr_ps (low.b0, low.b0, high.b0, high.b0), _mm_setr_ps (low.b1, low.b1, high.b1, high.b1),
                 _mm_setr_ps (low.b2, low.b2, high.b2, high.b2), _mm_setr_ps (low.a1, low.a1, high.a1, high.a1),
                 _mm_setr_ps (low.a2, low.a2, high.a2, high.a2) };
        v1[r] = _mm_setr_ps (s1[(size_t) (2 * r)][0], s1[(size_t) (2 * r)][1], s1[(size_t) (2 * r + 1)][0],
                             s1[(size_t) (2 * r + 1)][1]);
        v2[r] = _mm_setr_ps (s2[(size_t) (2 * r)][0], s2[(size_t) (2 * r)][1], s2[(size_t) (2 * r + 1)][0],
                             s2[(size_t) (2 * r + 1)][1]);
        out[r] = _mm_setzero_ps();
    }

    // One step of every filter. While the pipeline fills and empties, a filter whose sample lies
    // outside the block keeps its state (the masks select the lanes that work).
    const auto step = [&] (int t, auto edge)
    {
        const int read = edge ? std::min (t, numSamples - 1) : t;
        const __m128 x = _mm_unpacklo_ps (_mm_load_ss (left + read), _mm_load_ss (right + read));
        __m128 in[numPairs];
        in[0] = _mm_shuffle_ps (x, out[0], _MM_SHUFFLE (1, 0, 1, 0));
        for (int r = 1; r < numPairs; ++r)
            in[r] = _mm_shuffle_ps (out[r - 1], out[r], _MM_SHUFFLE (1, 0, 3, 2));

        for (int r = 0; r < numPairs; ++r)
        {
            const __m128 y = _mm_add_ps (_mm_mul_ps (in[r], c[r].b0), v1[r]);
            __m128 next1 = _mm_add_ps (_mm_sub_ps (_mm_mul_ps (in[r], c[r].b1), _mm_mul_ps (y, c[r].a1)), v2[r]);
            __m128 next2 = _mm_sub_ps (_mm_mul_ps (in[r], c[r].b2), _mm_mul_ps (y, c[r].a2));

            if constexpr (edge)
            {
                const int first = t - 2 * r; // the sample of the pair's first filter
                const auto working = [numSamples] (int sample) { return sample >= 0 && sample < numSamples ? -1 : 0; };
                const __m128 mask = _mm_castsi128_ps (
                    _mm_setr_epi32 (working (first), working (first), working (first - 1), working (first - 1)));
                next1 = _mm_or_ps (_mm_and_ps (mask, next1), _mm_andnot_ps (mask, v1[r]));
                next2 = _mm_or_ps (_mm_and_ps (mask, next2), _mm_andnot_ps (mask, v2[r]));
            }

            v1[r] = next1;
            v2[r] = next2;
            out[r] = y;
        }

        // The last filter has finished sample t - (numFilters - 1).
        const int done = t - (numFilters - 1);
        if (! edge || (done >= 0 && done < numSamples))
        {
            const __m128 last = out[numPairs - 1];
            _mm_store_ss (left + done, _mm_shuffle_ps (last, last, _MM_SHUFFLE (2, 2, 2, 2)));
            _mm_store_ss (right + done, _mm_shuffle_ps (last, last, _MM_SHUFFLE (3, 3, 3, 3)));
        }
    };

    // Samples are read at step t and written numFilters - 1 steps later, never before they are read.
    const int steps = numSamples + numFilters - 1;
    const int steadyFrom = std::min (numFilters - 1, numSamples), steadyTo = numSamples; // all filters on the block
    int t = 0;
    for (; t < steadyFrom; ++t)
        step (t, std::true_type {});
    for (; t < steadyTo; ++t)
        step (t, std::false_type {});
    for (; t < steps; ++t)
        step (t, std::true_type {});

    for (int r = 0; r < numPairs; ++r)
    {
        alignas (16) float lanes[4];
        _mm_store_ps (lanes, v1[r]);
        s1[(size_t) (2 * r)] = { lanes[0], lanes[1] };
        s1[(size_t) (2 * r + 1)] = { lanes[2], lanes[3] };
        _mm_store_ps (lanes, v2[r]);
        s2[(size_t) (2 * r)] = { lanes[0], lanes[1] };
        s2[(size_t) (2 * r + 1)] = { lanes[2], lanes[3] };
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
