// A minimal VST3 host, without JUCE, that loads the plug-in's bundle and runs one check:
//   drissel-vst3host <Drissel.vst3 bundle> <factory|buses|parameters|audio|state|programs|editor>
//   drissel-vst3host <Drissel.vst3 bundle> presets <folder of the factory .vstpreset files>
// It runs natively on Linux and, cross-built, under Wine; the editor check is Windows-only.
// Exit code 0 when every expectation held, 1 when one failed, 77 when the check was skipped.
#include "Checks.h"

#include <cstdio>
#include <cstring>

namespace
{
struct NamedCheck
{
    const char* name;
    CheckOutcome (*run) (CheckContext&);
};

const NamedCheck checks[] = {
    { "factory", checkFactory },
    { "buses", checkBuses },
    { "parameters", checkParameters },
    { "audio", checkAudio },
    { "state", checkState },
    { "programs", checkPrograms },
    { "presets", checkPresetFiles },
#if defined(_WIN32)
    { "editor", checkEditor },
#endif
};

constexpr int skippedExitCode = 77;

int usage()
{
    std::fprintf (stderr, "usage: drissel-vst3host <bundle> <check>; checks:");
    for (const auto& check : checks)
        std::fprintf (stderr, " %s", check.name);
    std::fprintf (stderr, "; presets takes the presets' folder after its name\n");
    return 2;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 3 && argc != 4)
        return usage();

    const NamedCheck* chosen = nullptr;
    for (const auto& check : checks)
        if (std::strcmp (argv[2], check.name) == 0)
            chosen = &check;
    if (chosen == nullptr)
        return usage();

    Report report;
    HostApplication host;
    int exitCode = 1;
    {
        PluginModule module (argv[1]);
        if (! report.expect (module.isLoaded(), "the bundle loads and hands out its factory"))
        {
            report.note (module.loadError());
            return 1;
        }

        CheckContext context { module, host, report, argc == 4 ? argv[3] : "" };
        const auto outcome = chosen->run (context);
        exitCode = outcome == CheckOutcome::skipped ? skippedExitCode : (report.passed() ? 0 : 1);
    }
    // Unloading runs ExitDll and the plug-in's static destructors; a crash there fails too.
    report.note ("module unloaded");
    return exitCode;
}
