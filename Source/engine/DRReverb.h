#pragma once

#include "engine/DRInstructionSet.h"
#include "engine/DRLinearGlide.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

// The framework's stereo reverb (eight damped combs in parallel and four all-passes in series
// per side, the same tunings, smoothing and rounding, so the same output to the last bit),
// worked through in pieces instead of sample by sample: no index wraps by division inside the
// loops, the sixteen combs of both sides advance together in SIMD lanes, and the all-passes
// and the output blend run as plain loops over a piece, which the compiler vectorises.
// Pieces are cut where a comb's delay wraps; the all-passes take their own wraps.
class DRReverb
{
public:
    DRReverb();

    // Sizes the delays for the rate and clears them.
    void prepare (double sampleRate);
    void setParameters (const juce::Reverb::Parameters& newParameters);
    const juce::Reverb::Parameters& getParameters() const { return parameters; }
    void reset();

    // Replaces the two channels with their reverberated blend.
    void processStereo (float* left, float* right, int numSamples);

    // The copy of the combs' and all-passes' loops it runs: the processor's best unless told
    // otherwise (only a set the processor runs). Every copy gives the same samples to the bit.
    void useInstructionSet (DRInstructionSet set);

    // The copies of its loops for one instruction set, one table each (see DRReverb.cpp).
    struct Loops;

private:
    static constexpr int numCombs = 8;
    static constexpr int numAllPasses = 4;
    static constexpr int maxPiece = 256;

    struct Delay
    {
        float* samples = nullptr;
        int length = 0;
        int index = 0;
    };

    int samplesToNextWrap (int limit) const;
    void runCombsOfBothSides (const float* input, const float* damping, const float* feedback, float* sumLeft,
                              float* sumRight, int count);
    void runAllPasses (int channel, float* signal, int count);

    const Loops* loops = nullptr;
    std::vector<float> storage;

    // The sixteen combs' samples of a piece, each side's eight side by side for every sample,
    // sample after sample: [side][sample][comb].
    alignas (32) std::array<float, 2 * numCombs * maxPiece> combLanes {};
    std::array<std::array<Delay, numCombs>, 2> combs;
    std::array<std::array<float, numCombs>, 2> combMemory {};
    std::array<std::array<Delay, numAllPasses>, 2> allPasses;

    juce::Reverb::Parameters parameters;
    float inputGain = 0.0f;
    DRLinearGlide damping, feedback, dryGain, wetGain1, wetGain2;
};
