// Prints how much of one core the engine needs under each scenario. It asserts nothing:
// figures are read by people, compared between commits and builds.

#include "BenchRunner.h"
#include "PeerEngine.h"
#include "ToolArguments.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#ifndef DRISSEL_BUILD_TYPE
 #define DRISSEL_BUILD_TYPE ""
#endif

#ifndef DRISSEL_PEER_CSD
 #define DRISSEL_PEER_CSD ""
#endif

namespace
{
const toolargs::Program program {
    "drissel-bench",
    "usage: drissel-bench [--scenario NAME] [--seconds N] [--block N] [--seed N] [--peer FILE.csd | --no-peer] [--no-memory] [--list]\n"
    "Plays the processor through each scenario at 48 kHz in 512-sample blocks (or --block) and prints its share of\n"
    "one core and its block times. Prints figures, asserts nothing.\n"
    "  --scenario NAME  run only the scenario with this name (for profiling)\n"
    "  --seconds N      measured audio per scenario, in seconds, above 0 up to 3600 (default 20)\n"
    "  --block N        the host's block length in samples, 1 to 8192 (default 512)\n"
    "  --seed N         the grains' random seed, 1 to 1000000 (default 1): the same grains every run\n"
    "  --peer FILE.csd  the Csound peer to compare with (default: benchmarks/peer-grain3.csd)\n"
    "  --no-peer        do not run the peer\n"
    "  --no-memory      do not measure the resident memory of one instance\n"
    "  --list           print the scenario names and exit\n"
};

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
    std::printf ("%.0f Hz, %d-sample blocks, %.0f s warm-up, %.0f s measured per scenario; the thread's CPU time per block\n\n",
                 settings.sampleRate, settings.blockSize, settings.fillSeconds + settings.warmUpSeconds,
                 settings.measuredSeconds);
}

void printTableHeader()
{
    std::printf ("%-52s %7s %7s %9s %9s %9s %7s %11s %8s\n", "scenario", "CPU %", "x peer", "RT factor", "median us",
                 "p99 us", "p99/med", "max wall us", "out dBFS");
}

// The peer runs twice and the lower figure counts: a run slowed by other programs overstates it.
std::optional<double> measurePeer (const std::string& csdPath)
{
    if (csdPath.empty())
        return std::nullopt;

    std::optional<double> best;
    for (int run = 0; run < 2; ++run)
        if (const auto percent = measurePeerCorePercent (csdPath))
            best = best ? std::min (*best, *percent) : *percent;

    if (best)
        std::printf ("peer: Csound grain3, 64 overlapping stereo grains of 250 ms at random pitch (%s): %.3f %% of a core\n",
                     juce::File (csdPath).getFileName().toRawUTF8(), *best);
    else
        std::printf ("peer: not run (csound missing or %s unreadable)\n", csdPath.c_str());

    return best;
}

void printMemory (const BenchSettings& settings)
{
    const auto& worstCase = benchScenarios()[1];
    const auto memory = measureInstanceMemory (worstCase, settings);
    std::printf ("resident memory of one processor: %.1f MB after prepare, %.1f MB after playing \"%s\" (process before it: %.1f MB)\n",
                 memory.afterPrepareMegabytes - memory.beforeMegabytes,
                 memory.afterPlayingMegabytes - memory.beforeMegabytes, worstCase.name.c_str(), memory.beforeMegabytes);
}

bool runAndPrint (const BenchScenario& scenario, const BenchSettings& settings, std::optional<double> peerPercent)
{
    const auto result = runBenchScenario (scenario, settings);
    if (! result.error.empty())
    {
        std::fprintf (stderr, "%s: %s\n", scenario.name.c_str(), result.error.c_str());
        return false;
    }

    const auto& s = result.stats;
    char ratio[16] = "-";
    if (peerPercent && *peerPercent > 0.0)
        std::snprintf (ratio, sizeof ratio, "%.2f", s.cpuPercent / *peerPercent);

    std::printf ("%-52s %7.2f %7s %9.1f %9.1f %9.1f %7.2f %11.1f %8.1f\n", scenario.name.c_str(), s.cpuPercent, ratio,
                 s.realTimeFactor, s.medianMicros, s.p99Micros, s.medianMicros > 0.0 ? s.p99Micros / s.medianMicros : 0.0,
                 result.maxWallMicros, result.outputRmsDb);
    std::fflush (stdout);
    return true;
}

struct Choices
{
    BenchSettings settings;
    std::string only;
    std::string peerCsd = DRISSEL_PEER_CSD;
    bool measureMemory = true;
    bool listOnly = false;
};

Choices readArguments (toolargs::ArgumentList& arguments)
{
    Choices choices;
    while (! arguments.atEnd())
    {
        const auto argument = arguments.next();
        if (argument == "--scenario")
            choices.only = arguments.valueOf (argument);
        else if (argument == "--seconds")
            choices.settings.measuredSeconds = arguments.numberOf (argument, 0.001, 3600.0);
        else if (argument == "--block")
            choices.settings.blockSize = (int) arguments.numberOf (argument, 1.0, 8192.0);
        else if (argument == "--seed")
            choices.settings.grainSeed = (int) arguments.numberOf (argument, 1.0, 1000000.0);
        else if (argument == "--peer")
        {
            choices.peerCsd = arguments.valueOf (argument);
            if (! juce::File::getCurrentWorkingDirectory().getChildFile (choices.peerCsd).existsAsFile())
                throw toolargs::BadArguments ("--peer names no file: \"" + choices.peerCsd + "\"");
        }
        else if (argument == "--no-peer")
            choices.peerCsd.clear();
        else if (argument == "--no-memory")
            choices.measureMemory = false;
        else if (argument == "--list")
            choices.listOnly = true;
        else
            toolargs::rejectArgument (argument);
    }

    if (! choices.only.empty() && findBenchScenario (choices.only) == nullptr)
        throw toolargs::BadArguments ("no scenario named \"" + choices.only + "\"; --list shows them");
    return choices;
}

int runBenchmarks (const Choices& choices)
{
    const auto& settings = choices.settings;
    if (choices.listOnly)
    {
        for (const auto& scenario : benchScenarios())
            std::printf ("%s\n", scenario.name.c_str());
        return 0;
    }

    // The processor's parameter tree runs timers, which need JUCE's message machinery.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    if (! choices.only.empty())
    {
        printHeader (settings);
        const auto peer = measurePeer (choices.peerCsd);
        printTableHeader();
        return runAndPrint (*findBenchScenario (choices.only), settings, peer) ? 0 : 1;
    }

    printHeader (settings);

    // First, while the heap holds nothing of an earlier processor.
    if (choices.measureMemory)
        printMemory (settings);

    const auto peer = measurePeer (choices.peerCsd);
    std::printf ("\n");
    printTableHeader();

    bool allRan = true;
    for (const auto& scenario : benchScenarios())
        allRan = runAndPrint (scenario, settings, peer) && allRan;

    return allRan ? 0 : 1;
}
} // namespace

int main (int argc, char* argv[])
{
    return toolargs::run (program, argc, argv, [] (toolargs::ArgumentList& arguments)
    {
        return runBenchmarks (readArguments (arguments));
    });
}
