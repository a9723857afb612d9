#pragma once

#include "engine/DRInstructionSet.h"

#include <vector>

// Halves the rate of a stereo stream through the half-band low-pass (DRHalfBandFilter): flat to
// 0.45 of the lower rate, at least 75 dB down from 0.55 of it, so nothing folds into the band.
// The stream is split into its even and odd samples: the filter's taps over the even ones plus
// the odd ones delayed to its middle. Its output does not depend on how the stream is cut into
// blocks. No allocation after prepare.
class DRHalfBandDecimator
{
public:
    // Blocks of up to maxOutputBlock output samples (twice as many input samples).
    void prepare (int maxOutputBlock);
    void reset();

    // Reads 2 * numOutputs samples of each channel of input, writes numOutputs to output
    // (which may not overlap the input). numOutputs must not exceed the prepared block.
    void process (const float* const* input, float* const* output, int numOutputs);

    // How many output samples an input takes to leave the filter's memory once it has gone in.
    static int getMemoryLength();

    // The copy of the filter's loops it runs: the processor's best unless told otherwise (only
    // a set the processor runs).
    void useInstructionSet (DRInstructionSet set);

private:
    DRInstructionSet instructionSet = bestInstructionSet();
    std::vector<float> even[2], odd[2];
};
