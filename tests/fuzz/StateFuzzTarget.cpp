// libFuzzer entry: every input is a saved state handed to a running plug-in.
#include "StateInput.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static StateInput input;

    const auto problem = input.apply (data, size);
    if (problem.isNotEmpty())
    {
        std::fprintf (stderr, "broken by this state: %s\n", problem.toRawUTF8());
        __builtin_trap();
    }
    return 0;
}
