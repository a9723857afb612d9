/*
 * Maps instruction sets to names and back, and settles which one runs: a request must pass
 * processorRuns or gives way to the best set, worked out once and kept.
 */
#include "engine/DRInstructionSet.h"
#include "engine/DRSimdDispatch.h"

#include <juce_core/juce_core.h>

const char* nameOfInstructionSet (DRInstructionSet set)
{
    switch (set)
    {
        case DRInstructionSet::portable: return "portable";
        case DRInstructionSet::avx2: return "avx2";
        case DRInstructionSet::avx512: return "avx512";
    }
    return "?";
}

std::optional<DRInstructionSet> instructionSetNamed (std::string_view name)
{
    // The match is exact, case included, and a set added to the enum is not found until it is
    // listed here too.
    for (const auto set : { DRInstructionSet::portable, DRInstructionSet::avx2, DRInstructionSet::avx512 })
        if (name == nameOfInstructionSet (set))
            return set;
    return std::nullopt;
}

bool processorRuns (DRInstructionSet set)
{
#if DRISSEL_HAS_AVX2_PATH
    if (set == DRInstructionSet::avx512)
        return processorPrefersAvx512();
    if (set == DRInstructionSet::avx2)
        return processorHasAvx2AndFma();
#endif
    // Without the AVX2 path compiled in, this is the only test, so avx2 and avx512 are refused on
    // every processor.
    return set == DRInstructionSet::portable;
}

DRInstructionSet bestInstructionSet()
{
    // Tried from widest to narrowest, on the first call only.
    static const DRInstructionSet best = processorRuns (DRInstructionSet::avx512) ? DRInstructionSet::avx512
        : processorRuns (DRInstructionSet::avx2)                                  ? DRInstructionSet::avx2
                                                                                  : DRInstructionSet::portable;
    return best;
}

DRInstructionSet runnableInstructionSet (DRInstructionSet asked)
{
    // Stops a debug build only; a release build falls back below.
    jassert (processorRuns (asked));
    return processorRuns (asked) ? asked : bestInstructionSet();
}
