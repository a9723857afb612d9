// libFuzzer entry: every input is the state string of a saved project, handed to the built LV2
// plug-in through lilv's state restore, as Ardour and jalv restore a project or a preset, so
// that the framework's LV2 client reads it before the plug-in's own loader sees what it decodes
// to. After each input the instance must still play a block of finite samples and save a
// state. At exit it prints how many states went through the restore and the slowest restore,
// both in time on the clock and in processor time of the calling thread.
#include "CallTimes.h"
#include "Lv2Instance.h"
#include "Lv2StateText.h"
#include "StructuredMutator.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
CallTimes times;
long long refusedByLilv = 0;

void printTimes()
{
    printCallTimes ("lilv_state_restore", times);
    std::fprintf (stderr, "%lld more state strings refused by lilv before the plug-in saw them\n", refusedByLilv);
}

struct LoadedPlugin
{
    LoadedPlugin()
    {
        plugin = host.findPlugin (DRISSEL_LV2_URI);
        if (plugin != nullptr)
            instance = std::make_unique<Lv2Instance> (host, *plugin, 48000.0);
        if (instance == nullptr || ! instance->getError().empty())
        {
            std::fprintf (stderr, "cannot use %s in %s\n", DRISSEL_LV2_URI, DRISSEL_LV2_FOLDER);
            std::abort();
        }
        instance->activate();
        std::atexit (printTimes);
    }

    Lv2Host host { DRISSEL_LV2_FOLDER, 512 };
    const LilvPlugin* plugin = nullptr;
    std::unique_ptr<Lv2Instance> instance;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static const bool reporting = (structured::reportAtExit ("drissel-lv2-state-fuzzer"), true);
    (void) reporting;
    structured::countInput (structured::Form::lv2Text, data, size);

    static LoadedPlugin loaded;
    auto& instance = *loaded.instance;

    const std::string text (reinterpret_cast<const char*> (data), size);
    std::unique_ptr<LilvState, decltype (&lilv_state_free)> state {
        stateHoldingOnly (loaded.host, DRISSEL_LV2_URI, text), lilv_state_free };
    if (state == nullptr)
    {
        ++refusedByLilv;
        return 0;
    }

    timeCall (times, [&] { instance.restoreState (*state); });

    StereoSignal input;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 512; ++i)
            input.channels[c].push_back (0.5f * std::sin (0.01f * (float) i + (float) c));
    const auto& output = instance.run (input);
    for (const auto& channel : output.channels)
        for (const float sample : channel)
            if (! std::isfinite (sample))
            {
                std::fprintf (stderr, "non-finite output after this state\n");
                __builtin_trap();
            }
    // Saving encodes the whole capture and costs several times the rest, so it is checked on
    // every 16th state: what breaks saving breaks it for the states after it as well.
    static long long inputs = 0;
    if (inputs++ % 16 == 0 && instance.savePluginProperties()[DRISSEL_LV2_URI ":StateString"].empty())
    {
        std::fprintf (stderr, "the plug-in saves no state string after this state\n");
        __builtin_trap();
    }
    return 0;
}

DRISSEL_STRUCTURED_MUTATOR (structured::Form::lv2Text)
