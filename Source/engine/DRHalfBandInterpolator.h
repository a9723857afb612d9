#pragma once

#include "engine/DRInstructionSet.h"

#include <vector>

// Doubles the rate of a stereo stream through the half-band low-pass: what is flat to 0.45 of
// the lower rate comes out unchanged in level, and its image at the higher rate is at least
// 75 dB down. Each input sample makes two outputs: the even one from the filter's taps, the odd
// one the input from the middle of the filter, delayed. Its output does not depend on how the
// stream is cut into blocks. No allocation after prepare.
class DRHalfBandInterpolator
{
public:
    DRHalfBandInterpolator();

    // Blocks of up to maxInputBlock input samples (twice as many output samples).
    void prepare (int maxInputBlock);
    void reset();

    // Reads numInputs samples of each channel of input and writes 2 * numInputs to output
    // (which may not overlap the input). numInputs must not exceed the prepared block.
    void process (const float* const* input, float* const* output, int numInputs);

    // How many input samples it takes an input to leave the filter's memory once it has gone in.
    static int getMemoryLength();

    // The copy of the filter's loops it runs: the processor's best unless told otherwise (only
    // a set the processor runs).
    void useInstructionSet (DRInstructionSet set);

private:
    DRInstructionSet instructionSet = bestInstructionSet();
    std::vector<float> taps; // the half-band's even taps, doubled: the gain of inserting zeros
    std::vector<float> history[2], evenOutputs;
};
