// How many states a fuzzer handed to the plug-in and the slowest hand-over, both in time on the
// clock and in processor time of the calling thread (the figure to trust on a machine busy with
// other work).
#pragma once

#include <functional>

struct CallTimes
{
    long long calls = 0;
    double slowestMilliseconds = 0.0, slowestCpuMilliseconds = 0.0;
};

// Makes the call, counting it and keeping it if it is the slowest yet.
void timeCall (CallTimes& times, const std::function<void()>& call);

// "<what>: <calls> states, slowest ... on the clock, ... of processor time", on stderr.
void printCallTimes (const char* what, const CallTimes& times);
