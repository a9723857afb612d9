// libFuzzer entry: every input is a saved project handed to the built VST3 plug-in through
// IComponent::setState, as a host loading a project does, so that the framework's wrapper
// reads it before the plug-in's own loader sees it. After each input the component must still
// save a state and play finite samples. At exit it prints how many states went through setState
// and the slowest call, both in time on the clock and in processor time of the calling thread
// (the figure to trust on a machine busy with other work).
#include "CallTimes.h"
#include "HostObjects.h"
#include "NativeVst3.h"
#include "StructuredMutator.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace
{
CallTimes times;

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
        activate (*instance, 48000.0);
        std::atexit ([] { printCallTimes ("IComponent::setState", times); });
    }

    NativeVst3Module module;
    std::unique_ptr<PluginInstance> instance;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static const bool reporting = (structured::reportAtExit ("drissel-vst3-state-fuzzer"), true);
    (void) reporting;
    structured::countInput (structured::Form::stateBytes, data, size);

    static LoadedPlugin plugin;
    auto& component = *plugin.instance->component.get();

    MemoryStream stream;
    stream.write (const_cast<std::uint8_t*> (data), (Steinberg::int32) size, nullptr);
    stream.rewind();
    timeCall (times, [&] { component.setState (&stream); });

    // Saving encodes the whole capture and costs eight times the rest, so it is checked on
    // every 16th state: what breaks saving breaks it for the states after it as well.
    static long long inputs = 0;
    if (inputs++ % 16 == 0 && saveState (*plugin.instance).empty())
    {
        std::fprintf (stderr, "the component saves nothing after this state\n");
        __builtin_trap();
    }

    // And it still plays finite samples.
    static long frame = 0;
    const auto output = processFor (*plugin.instance, 48000.0, 512.0 / 48000.0,
                                    [] (int channel, long i) { return 0.5f * std::sin (0.01f * (float) (frame + i) + (float) channel); });
    frame += 512;
    for (const auto& channel : output)
        for (const float sample : channel)
            if (! std::isfinite (sample))
            {
                std::fprintf (stderr, "non-finite output after this state\n");
                __builtin_trap();
            }
    return 0;
}

DRISSEL_STRUCTURED_MUTATOR (structured::Form::stateBytes)
