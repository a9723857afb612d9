// libFuzzer entry: every input is a saved state handed to a running plug-in.
#include "StateInput.h"
#include "StructuredMutator.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static const bool reporting = (structured::reportAtExit ("drissel-state-fuzzer"), true);
    (void) reporting;
    structured::countInput (structured::Form::stateBytes, data, size);

    static StateInput input;
    // The handler is registered after input has been constructed, so at exit it runs before
    // input's destructor and can still read restores.
    static const bool timesReported = (std::atexit ([] { printCallTimes ("setStateInformation", input.restores); }), true);
    (void) timesReported;

    const auto problem = input.apply (data, size);
    if (problem.isNotEmpty())
    {
        std::fprintf (stderr, "broken by this state: %s\n", problem.toRawUTF8());
        // The trap ends the process, which libFuzzer treats as a crash and saves the input;
        // returning would let the state pass.
        __builtin_trap();
    }
    return 0;
}

DRISSEL_STRUCTURED_MUTATOR (structured::Form::stateBytes)
