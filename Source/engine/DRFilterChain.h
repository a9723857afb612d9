#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

// Second-order IIR filters in series over a stereo signal, computed as the framework's
// juce::dsp::IIR::Filter computes each of them (transposed direct form II, the same operations
// in the same order), so the output is the same to the last bit, given that snapToZero() is
// called where the framework's filters snap their state, after every block. The framework runs
// each filter over each channel in turn, a loop whose speed is bound by the latency of one
// filter's recursion; here the filters of both channels run side by side, each a sample behind
// the one before it, so that all twelve recursions advance at every step.
class DRFilterChain
{
public:
    static constexpr int numFilters = 6;
    using Coefficients = juce::dsp::IIR::Coefficients<float>;

    // Takes the designs, in processing order (each must be of second order), and clears the state.
    void prepare (const std::array<Coefficients::Ptr, numFilters>& designs);
    void reset();

    void process (float* left, float* right, int numSamples);

    // State too small to matter becomes exactly 0, so that a decaying filter never runs on
    // denormals. The owner decides when: at points that do not depend on how audio is cut,
    // the output does not either.
    void snapToZero();

private:
    struct Biquad
    {
        float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    };

    std::array<Biquad, numFilters> biquads;

    // [filter][channel]
    std::array<std::array<float, 2>, numFilters> state1 {}, state2 {};
};
