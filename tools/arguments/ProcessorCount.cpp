/*
 * Takes the processor count from Linux's affinity mask, or else from the standard library.
 */
#include "ProcessorCount.h"

#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

int usableProcessorCount()
{
#if defined(__linux__)
    cpu_set_t allowed;
    CPU_ZERO (&allowed);
    if (sched_getaffinity (0, sizeof allowed, &allowed) == 0)
        if (const int count = CPU_COUNT (&allowed); count > 0)
            return count;
#endif
    const auto count = (int) std::thread::hardware_concurrency();
    // hardware_concurrency returns 0 when it cannot tell the count.
    return count > 0 ? count : 1;
}
