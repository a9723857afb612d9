#pragma once

// The instruction sets the hot loops have copies for; each runs the best copy the processor
// runs. The copies give the same samples to the bit, or but for the rounding their loops name.
// Every object that runs such loops (voices, resamplers, half-band filters, the reverb, and the
// engine for all of its own) starts with the best and can be told which copy to run, so that
// the tests and the benchmarks run every copy the processor runs.
enum class DRInstructionSet
{
    portable,
    avx2,
    avx512
};

bool processorRuns (DRInstructionSet set);
DRInstructionSet bestInstructionSet();

// The set asked for where the processor runs it, else the best it runs.
DRInstructionSet runnableInstructionSet (DRInstructionSet asked);
