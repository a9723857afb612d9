// libFuzzer entry: every input is a saved project handed to the built VST3 plug-in through
// IComponent::setState, as a host loading a project does, so that the framework's wrapper
// reads it before the plug-in's own loader sees it. After each input the component must still
// save a state. At exit it prints how many states went through setState and the slowest call,
// both in time on the clock and in processor time of the calling thread (the figure to trust
// on a machine busy with other work).
#include "CallTimes.h"
#include "HostObjects.h"
#include "NativeVst3.h"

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
        std::atexit ([] { printCallTimes ("IComponent::setState", times); });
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
    timeCall (times, [&] { component.setState (&stream); });

    if (saveState (*plugin.instance).empty())
    {
        std::fprintf (stderr, "the component saves nothing after this state\n");
        __builtin_trap();
    }
    return 0;
}
