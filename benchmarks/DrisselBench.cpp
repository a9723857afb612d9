// Prints how much of one core the engine needs under each scenario. It asserts nothing:
// figures are read by people, compared between commits and builds.

#include "BenchRunner.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#ifndef DRISSEL_BUILD_TYPE
 #define DRISSEL_BUILD_TYPE ""
#endif

namespace
{
void printUsage()
{
    std::printf ("usage: drissel-bench [--scenario NAME] [--seconds N] [--list]\n"
                 "  --scenario NAME  run only the scenario with this name (for profiling)\n"
                 "  --seconds N      measured audio per scenario, in seconds (default 20)\n"
                 "  --list           print the scenario names and exit\n");
}

void printHeader (const BenchSettings& settings)
{
    const char* buildType = DRISSEL_BUILD_TYPE;
#if defined(__OPTIMIZE__)
    const char* optimised = "yes";
#else
    const char* optimised = "no";
#endif
#if JUCE_DEBUG
    const char* assertions = "on";
#else
    const char* assertions = "off";
#endif
    std::printf ("drissel-bench  build type: %s  optimised: %s  assertions: %s\n",
                 *buildType != '\0' ? buildType : "(none)", optimised, assertions);
    std::printf ("%.0f Hz, %d-sample blocks, %.0f s warm-up, %.0f s measured per scenario; wall-clock time per block\n\n",
                 settings.sampleRate, settings.blockSize, settings.fillSeconds + settings.warmUpSeconds,
                 settings.measuredSeconds);
    std::printf ("%-52s %8s %9s %10s %10s %10s %9s\n", "scenario", "CPU %", "RT factor", "median us", "p99 us",
                 "max us", "out dBFS");
}

bool runAndPrint (const BenchScenario& scenario, const BenchSettings& settings)
{
    const auto result = runBenchScenario (scenario, settings);
    if (! result.error.empty())
    {
        std::fprintf (stderr, "%s: %s\n", scenario.name.c_str(), result.error.c_str());
        return false;
    }

    const auto& s = result.stats;
    std::printf ("%-52s %8.2f %9.1f %10.1f %10.1f %10.1f %9.1f\n", scenario.name.c_str(), s.cpuPercent,
                 s.realTimeFactor, s.medianMicros, s.p99Micros, s.maxMicros, result.outputRmsDb);
    std::fflush (stdout);
    return true;
}
} // namespace

int main (int argc, char* argv[])
{
    BenchSettings settings;
    std::string only;

    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--scenario" && i + 1 < argc)
            only = argv[++i];
        else if (arg == "--seconds" && i + 1 < argc && std::atof (argv[i + 1]) > 0.0)
            settings.measuredSeconds = std::atof (argv[++i]);
        else if (arg == "--list")
        {
            for (const auto& scenario : benchScenarios())
                std::printf ("%s\n", scenario.name.c_str());
            return 0;
        }
        else
        {
            printUsage();
            return arg == "--help" || arg == "-h" ? 0 : 2;
        }
    }

    // The processor's parameter tree runs timers, which need JUCE's message machinery.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    if (! only.empty())
    {
        const auto* scenario = findBenchScenario (only);
        if (scenario == nullptr)
        {
            std::fprintf (stderr, "no scenario named \"%s\"; --list shows them\n", only.c_str());
            return 2;
        }
        printHeader (settings);
        return runAndPrint (*scenario, settings) ? 0 : 1;
    }

    printHeader (settings);
    bool allRan = true;
    for (const auto& scenario : benchScenarios())
        allRan = runAndPrint (scenario, settings) && allRan;

    return allRan ? 0 : 1;
}
