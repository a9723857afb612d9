#pragma once

#include <optional>
#include <string_view>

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

// The name the tools take and print: "portable", "avx2" or "avx512".
const char* nameOfInstructionSet (DRInstructionSet set);
// The set of that name, if there is one.
std::optional<DRInstructionSet> instructionSetNamed (std::string_view name);

bool processorRuns (DRInstructionSet set);
DRInstructionSet bestInstructionSet();

// The set asked for where the processor runs it, else the best it runs.
DRInstructionSet runnableInstructionSet (DRInstructionSet asked);
