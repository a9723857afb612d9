#include "engine/DRFilterChain.h"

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
    const auto c = biquads;

    for (int i = 0; i < numSamples; ++i)
    {
        float x[2] = { left[i], right[i] };

        for (int f = 0; f < numFilters; ++f)
        {
            for (int ch = 0; ch < 2; ++ch)
            {
                const float in = x[ch];
                const float out = (in * c[(size_t) f].b0) + s1[(size_t) f][(size_t) ch];
                s1[(size_t) f][(size_t) ch] = (in * c[(size_t) f].b1) - (out * c[(size_t) f].a1) + s2[(size_t) f][(size_t) ch];
                s2[(size_t) f][(size_t) ch] = (in * c[(size_t) f].b2) - (out * c[(size_t) f].a2);
                x[ch] = out;
            }
        }

        left[i] = x[0];
        right[i] = x[1];
    }

    // As the framework does after every block: state too small to matter becomes exactly 0, so
    // that a decaying filter never runs on denormals.
    for (int f = 0; f < numFilters; ++f)
        for (int ch = 0; ch < 2; ++ch)
        {
            juce::dsp::util::snapToZero (s1[(size_t) f][(size_t) ch]);
            juce::dsp::util::snapToZero (s2[(size_t) f][(size_t) ch]);
        }

    state1 = s1;
    state2 = s2;
}
