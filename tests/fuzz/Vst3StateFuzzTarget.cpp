// libFuzzer entry: every input is a saved project handed to the built VST3 plug-in through
// IComponent::setState, as a host loading a project does, so that the framework's wrapper
// reads it before the plug-in's own loader sees it. After each input the component must still
// save a state. At exit it prints how many states went through setState and the slowest call,
// both in time on the clock and in processor time of the calling thread (the figure to trust
// on a machine busy with other work).
#include "HostObjects.h"
#include "NativeVst3.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace
{
struct SetStateTimes
{
    long long calls = 0;
    double slowestMilliseconds = 0.0, slowestCpuMilliseconds = 0.0;
};

SetStateTimes times;

void printTimes()
{
    std::fprintf (stderr, "IComponent::setState: %lld states, slowest %.3f ms on the clock, %.3f ms of processor time\n",
                  times.calls, times.slowestMilliseconds, times.slowestCpuMilliseconds);
}

double threadCpuMilliseconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec * 1000.0 + (double) now.tv_nsec / 1.0e6;
}

struct LoadedPlugin
{
    LoadedPlugin()
    {
        if (module.isLoaded())
            instance = module.createInstance();
        if (instance == nullptr || ! instance->setupError().empty())
        {
            std::fprintf (stderr, "cannot use %s\n", DRISSEL_VST3_BUNDLE);
            std::abort();
        }
        std::atexit (printTimes);
    }

    NativeVst3Module module;
    std::unique_ptr<PluginInstance> instance;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static LoadedPlugin plugin;
    auto& component = *plugin.instance->component.get();

    MemoryStream stream;
    stream.write (const_cast<std::uint8_t*> (data), (Steinberg::int32) size, nullptr);
    stream.rewind();
    const auto start = std::chrono::steady_clock::now();
    const auto cpuStart = threadCpuMilliseconds();
    component.setState (&stream);
    const auto cpu = threadCpuMilliseconds() - cpuStart;
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;

    ++times.calls;
    times.slowestMilliseconds = std::max (times.slowestMilliseconds, took.count());
    times.slowestCpuMilliseconds = std::max (times.slowestCpuMilliseconds, cpu);

    if (saveState (*plugin.instance).empty())
    {
        std::fprintf (stderr, "the component saves nothing after this state\n");
        __builtin_trap();
    }
    return 0;
}
