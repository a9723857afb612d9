#pragma once

// The instruction sets the hot loops have copies for; each runs the best copy the processor
// runs. The copies give the same samples to the bit, or but for the rounding their loops name.
// The resamplers' kernels and the voices' run loops can be told which copy to run, so that the
// tests hold every copy the processor runs to the others.
enum class DRInstructionSet
{
    portable,
    avx2,
    avx512
};

bool processorRuns (DRInstructionSet set);
DRInstructionSet bestInstructionSet();
