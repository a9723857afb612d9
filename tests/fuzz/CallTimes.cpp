/*
 * Runs a call between two pairs of clock readings and folds the result into the caller's running
 * record, which is later printed as one line.
 */
#include "CallTimes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace
{
double threadCpuMilliseconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    // Seconds and nanoseconds both become milliseconds: 2 s and 500000 ns give 2000.5.
    return (double) now.tv_sec * 1000.0 + (double) now.tv_nsec / 1.0e6;
}
} // namespace

void timeCall (CallTimes& times, const std::function<void()>& call)
{
    const auto start = std::chrono::steady_clock::now();
    const auto cpuStart = threadCpuMilliseconds();
    call();
    const auto cpu = threadCpuMilliseconds() - cpuStart;
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;

    ++times.calls;
    // The two maxima are kept independently, so they may come from different calls.
    times.slowestMilliseconds = std::max (times.slowestMilliseconds, took.count());
    times.slowestCpuMilliseconds = std::max (times.slowestCpuMilliseconds, cpu);
}

void printCallTimes (const char* what, const CallTimes& times)
{
    std::fprintf (stderr, "%s: %lld states, slowest %.3f ms on the clock, %.3f ms of processor time\n", what,
                  times.calls, times.slowestMilliseconds, times.slowestCpuMilliseconds);
}
