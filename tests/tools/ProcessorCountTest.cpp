/*
 * Checks usableProcessorCount against the thread's affinity mask, then against the hardware's own
 * count.
 */
#include "ProcessorCount.h"

#include <gtest/gtest.h>

#include <thread>

#if defined(__linux__)
#include <sched.h>

// Under taskset a batch must not start a thread per processor of the machine.
TEST (ProcessorCount, IsTheProcessorsTheAffinityAllows)
{
    cpu_set_t before;
    ASSERT_EQ (sched_getaffinity (0, sizeof before, &before), 0);
    EXPECT_EQ (usableProcessorCount(), CPU_COUNT (&before));

    int first = 0;
    // Processor 0 may be outside the allowed set, so the first allowed one is searched for.
    while (! CPU_ISSET (first, &before))
        ++first;
    cpu_set_t one;
    CPU_ZERO (&one);
    CPU_SET (first, &one);
    ASSERT_EQ (sched_setaffinity (0, sizeof one, &one), 0);
    // Held back until the old mask is restored, so later tests run unrestricted.
    const int counted = usableProcessorCount();
    ASSERT_EQ (sched_setaffinity (0, sizeof before, &before), 0);

    EXPECT_EQ (counted, 1);
}
#endif

TEST (ProcessorCount, IsAtLeastOneAndNoMoreThanTheMachineHas)
{
    EXPECT_GE (usableProcessorCount(), 1);
    // The standard lets this return 0 when the count is unknown.
    if (std::thread::hardware_concurrency() > 0)
    {
        EXPECT_LE (usableProcessorCount(), (int) std::thread::hardware_concurrency());
    }
}
