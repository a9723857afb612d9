// Prints how much of one core the engine needs under each scenario. It asserts nothing:
// figures are read by people, compared between commits and builds.

#include "BenchPeers.h"
#include "BenchRunner.h"
#include "ToolArguments.h"

#include <juce_events/juce_events.h>

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#ifndef DRISSEL_BUILD_TYPE
 #define DRISSEL_BUILD_TYPE ""
#endif

#ifndef DRISSEL_PEER_CSD
 // Default path of the Csound peer, so a build that sets none still compiles. It seeds
 // Choices::peerCsd, which --peer replaces and --no-peer clears.
 #define DRISSEL_PEER_CSD ""
#endif

#ifndef DRISSEL_PEER_SC_DIR
# define DRISSEL_PEER_SC_DIR ""
#endif

namespace
{
// The limits and defaults quoted in this text are kept by hand: they repeat those in
// readArguments, Choices and BenchSettings, so a change there needs one here.
const toolargs::Program program {
    "drissel-bench",
    "usage: drissel-bench [--scenario NAME] [--seconds N] [--block N] [--seed N] [--rounds N]\n"
    "                     [--peer FILE.csd | --no-peer] [--cpu N | --any-cpu] [--no-memory] [--list]\n"
    "                     [--instruction-set portable|avx2|avx512]\n"
    "Plays the processor through each scenario at 48 kHz in 512-sample blocks (or --block) and prints its share of\n"
    "one core and its block times, and each as a multiple of the peers' (Csound's grain3, and SuperCollider's server\n"
    "on two scores, where they are installed) timed in the same round. Prints figures, asserts nothing.\n"
    "  --scenario NAME  run only the scenario with this name (for profiling)\n"
    "  --seconds N      measured audio per scenario, in seconds, above 0 up to 3600 (default 20)\n"
    "  --block N        the host's block length in samples, 1 to 8192 (default 512)\n"
    "  --seed N         the grains' random seed, 1 to 1000000 (default 1): the same grains every run\n"
    "  --rounds N       run the peers and the scenarios N times over, 1 to 50 (default 1), and print the median\n"
    "                   of each scenario's same-round ratios to each peer\n"
    "  --peer FILE.csd  the Csound peer to compare with (default: benchmarks/peer-grain3.csd)\n"
    "  --no-peer        run no peer\n"
    "  --cpu N          run everything, the peers included, on this core (default: the core it starts on)\n"
    "  --any-cpu        let the system move it and the peers between cores\n"
    "  --no-memory      do not measure the resident memory of one instance\n"
    "  --list           print the scenario names and exit\n"
    "  --instruction-set portable|avx2|avx512\n"
    "                   the copy of the engine's hot loops to run, one this processor runs (default: its best)\n"
};

// Turns a name from the command line into a set the engine can be given. An unknown name and a
// known set this processor lacks fail with different messages, both while arguments are read, so
// no run starts on instructions the processor cannot execute.
DRInstructionSet runnableInstructionSetNamed (const std::string& name)
{
    const auto set = instructionSetNamed (name);
    if (! set)
        throw toolargs::BadArguments ("--instruction-set takes portable, avx2 or avx512, not \"" + name + "\"");
    if (! processorRuns (*set))
        throw toolargs::BadArguments ("this processor does not run \"" + name + "\"");
    return *set;
}

// Whether the build is optimised and has assertions is fixed when this source is compiled. It
// describes the engine too only as long as both are built with the same flags.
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
    std::printf ("drissel-bench  build type: %s  optimised: %s  assertions: %s  instruction set: %s\n",
                 *buildType != '\0' ? buildType : "(none)", optimised, assertions,
                 nameOfInstructionSet (settings.instructionSet));
    // The warm-up shown is the fill time plus the time after the parameters are set: 1 + 3 = 4 s
    // with the defaults.
    std::printf (
        "%.0f Hz, %d-sample blocks, %.0f s warm-up, %.0f s measured per scenario; the thread's CPU time per block,\n"
        "less what reading it costs (clock us); \"machine\" is p99/med of unchanging work as long as the median block\n\n",
        settings.sampleRate, settings.blockSize, settings.fillSeconds + settings.warmUpSeconds,
        settings.measuredSeconds);
}

// The column widths here must stay equal to those in runAndPrint, and the peers' columns follow
// the order of engines(), which is also the order of the shares.
void printTableHeader (const BenchPeers& peers)
{
    std::printf ("%-52s %7s", "scenario", "CPU %");
    for (const auto& peer : peers.engines())
        std::printf (" %9s", peer.column.c_str());
    std::printf (" %9s %9s %9s %7s %7s %11s %8s %8s\n", "RT factor", "median us", "p99 us", "p99/med", "machine",
                 "max wall us", "out dBFS", "clock us");
}

// Expects one entry in shares for each engine, at the same index. An entry without a value means
// that peer gave no figure this time.
void printPeers (const BenchPeers& peers, const std::vector<std::optional<double>>& shares)
{
    if (peers.engines().empty())
        std::printf ("peers: none run\n");

    for (size_t p = 0; p < peers.engines().size(); ++p)
    {
        const auto& peer = peers.engines()[p];
        if (shares[p])
            std::printf ("peer: %s, %s: %.3f %% of a core\n", peer.name.c_str(), peer.description.c_str(), *shares[p]);
        else
            std::printf ("peer: %s not run (%s missing, or its files)\n", peer.name.c_str(),
                         peer.command.front().c_str());
    }
}

// The cores of a shared machine can differ in speed by half (a neighbour on the other half of
// a core, interrupts), so a ratio is only fair when both sides ran on the same one. The peers,
// spawned from here, inherit the choice. Returns the core, or -1 when left free.
int pinToCore (std::optional<int> cpu)
{
    // With no value the thread's affinity is left untouched.
    if (! cpu)
        return -1;

    // A negative number asks for the core the thread happens to be on now: with the default of -1,
    // a bench started on core 3 stays on core 3.
    const int core = *cpu >= 0 ? *cpu : sched_getcpu();
    cpu_set_t set;
    CPU_ZERO (&set);
    CPU_SET (core, &set);
    // Setting the affinity fails for a core that does not exist or that this process may not use,
    // such as 64 on a machine with 8. Throwing ends the run there, since figures from an unpinned
    // run would pass for pinned ones.
    if (core < 0 || sched_setaffinity (0, sizeof set, &set) != 0)
        throw toolargs::BadArguments ("cannot run on core " + std::to_string (core));
    return core;
}

// Both figures are growth over the process before the processor existed: 40 MB before and 55 MB
// after prepare prints as 15.0 MB.
void printMemory (const BenchSettings& settings)
{
    // Picked by position: the second entry of benchScenarios() is the one with 64 chromatic
    // grains. Reordering that list changes what is measured here.
    const auto& worstCase = benchScenarios()[1];
    const auto memory = measureInstanceMemory (worstCase, settings);
    std::printf ("resident memory of one processor: %.1f MB after prepare, %.1f MB after playing \"%s\" (process before it: %.1f MB)\n",
                 memory.afterPrepareMegabytes - memory.beforeMegabytes,
                 memory.afterPlayingMegabytes - memory.beforeMegabytes, worstCase.name.c_str(), memory.beforeMegabytes);
}

// Runs the scenario and prints its row; returns its share of a core, or nothing when it failed.
std::optional<double> runAndPrint (const BenchScenario& scenario, const BenchSettings& settings,
                                   const std::vector<std::optional<double>>& peerShares)
{
    const auto result = runBenchScenario (scenario, settings);
    // The message goes to stderr, so the table on stdout holds only measured rows. The empty
    // return value is what makes runBenchmarks end with status 1.
    if (! result.error.empty())
    {
        std::fprintf (stderr, "%s: %s\n", scenario.name.c_str(), result.error.c_str());
        return std::nullopt;
    }

    const auto& s = result.stats;
    std::printf ("%-52s %7.2f", scenario.name.c_str(), s.cpuPercent);
    for (const auto& share : peerShares)
    {
        // Both sides are percentages of one core, so 6 % against a peer's 2 % prints 3.00: three
        // times the peer's cost. A peer with no figure, or a figure of zero that cannot be divided
        // by, prints a dash.
        if (share && *share > 0.0)
            std::printf (" %9.2f", s.cpuPercent / *share);
        else
            std::printf (" %9s", "-");
    }
    std::printf (" %9.1f %9.1f %9.1f %7.2f %7.2f %11.1f %8.1f %8.2f\n", s.realTimeFactor, s.medianMicros, s.p99Micros,
                 s.p99OverMedian(), result.constantWorkSpread, result.maxWallMicros, result.outputRmsDb,
                 result.clockReadMicros);
    // Output to a pipe or file is buffered in full, so without this a finished row would stay
    // unseen until much later, and be lost if a later scenario crashed.
    std::fflush (stdout);
    return s.cpuPercent;
}

// Sorts its own copy, so the caller's values keep their order. It needs at least one value,
// because an empty list would index before its start. {1.9, 2.4, 2.0} gives 2.0; with 2.1 added,
// the middle two average to 2.05.
double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

// The system's one-minute load average, or -1 when it cannot be had.
double loadAverage()
{
    double load[1] = { 0.0 };
    return getloadavg (load, 1) == 1 ? load[0] : -1.0;
}

struct Choices
{
    BenchSettings settings;
    // Empty means every scenario. A name also leaves out the memory figure, whatever measureMemory
    // says.
    std::string only;
    std::string peerCsd = DRISSEL_PEER_CSD;
    std::string peerScores = DRISSEL_PEER_SC_DIR;
    int rounds = 1;
    bool measureMemory = true;
    bool listOnly = false;
    // The core everything runs on, or -1 for the one it starts on; nothing when free to move.
    std::optional<int> cpu = -1;
};

// Options apply from left to right, so the later of two that set the same field wins: --cpu 2
// --any-cpu leaves the bench free to move.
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
        else if (argument == "--rounds")
            choices.rounds = (int) arguments.numberOf (argument, 1.0, 50.0);
        else if (argument == "--peer")
        {
            choices.peerCsd = arguments.valueOf (argument);
            // A relative path counts from the working directory. Checking it here stops a mistyped
            // name before anything is measured; the built-in default does not pass through this
            // check.
            if (! juce::File::getCurrentWorkingDirectory().getChildFile (choices.peerCsd).existsAsFile())
                throw toolargs::BadArguments ("--peer names no file: \"" + choices.peerCsd + "\"");
        }
        else if (argument == "--no-peer")
        {
            // Clears the SuperCollider scores as well as the Csound file. A --peer further along
            // brings back only the Csound file.
            choices.peerCsd.clear();
            choices.peerScores.clear();
        }
        else if (argument == "--cpu")
            choices.cpu = arguments.wholeNumberOf (argument, 0, CPU_SETSIZE - 1);
        else if (argument == "--any-cpu")
            choices.cpu.reset();
        else if (argument == "--no-memory")
            choices.measureMemory = false;
        else if (argument == "--list")
            choices.listOnly = true;
        else if (argument == "--instruction-set")
            choices.settings.instructionSet = runnableInstructionSetNamed (arguments.valueOf (argument));
        else
            toolargs::rejectArgument (argument);
    }

    // Checked once all options are read. runBenchmarks relies on it: it stores the result of
    // findBenchScenario and later dereferences it without testing for null.
    if (! choices.only.empty() && findBenchScenario (choices.only) == nullptr)
        throw toolargs::BadArguments ("no scenario named \"" + choices.only + "\"; --list shows them");
    return choices;
}

// Pins the thread, measures memory, then in each round times the peers followed by the scenarios.
// Returns 0 when every scenario ran in every round, otherwise 1; a peer that did not run does not
// count as a failure.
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

    // Pointers into the static list of benchScenarios(), which lives until the program ends, so
    // they stay valid through all rounds.
    std::vector<const BenchScenario*> scenarios;
    if (! choices.only.empty())
        scenarios.push_back (findBenchScenario (choices.only));
    else
        for (const auto& scenario : benchScenarios())
            scenarios.push_back (&scenario);

    // Has to come before the first measurement and before any peer is spawned, or those would run
    // unpinned.
    const int core = pinToCore (choices.cpu);
    printHeader (settings);
    if (core >= 0)
        std::printf ("everything, the peers included, runs on core %d\n\n", core);
    else
        std::printf ("the system may move the bench and the peers between cores\n\n");

    // First, while the heap holds nothing of an earlier processor.
    if (choices.measureMemory && choices.only.empty())
        printMemory (settings);

    const BenchPeers peers (choices.peerCsd, choices.peerScores);

    // The speed of a shared machine drifts within minutes, so only ratios timed in one round
    // compare: [scenario][peer] holds each round's.
    std::vector<std::vector<std::vector<double>>> ratios (scenarios.size(),
                                                          std::vector<std::vector<double>> (peers.engines().size()));
    bool allRan = true;

    for (int round = 0; round < choices.rounds; ++round)
    {
        if (choices.rounds > 1)
            std::printf ("\nround %d of %d, load average %.2f\n", round + 1, choices.rounds, loadAverage());

        // Alone, each peer runs twice and the lower figure counts; over rounds, the median does that.
        const auto shares = peers.measure (choices.rounds > 1 ? 1 : 2);
        printPeers (peers, shares);
        std::printf ("\n");
        printTableHeader (peers);

        for (size_t s = 0; s < scenarios.size(); ++s)
        {
            const auto share = runAndPrint (*scenarios[s], settings, shares);
            // A failed scenario does not stop the others; it is only remembered for the exit
            // status.
            allRan = share.has_value() && allRan;
            for (size_t p = 0; share && p < shares.size(); ++p)
                if (shares[p] && *shares[p] > 0.0)
                    ratios[s][p].push_back (*share / *shares[p]);
        }
    }

    // After a single round this would repeat the ratios already in the table, and without peers
    // there are none.
    if (choices.rounds > 1 && ! peers.engines().empty())
    {
        std::printf ("\nmedian of the same-round ratios over %d rounds (load average now %.2f)\n", choices.rounds,
                     loadAverage());
        std::printf ("%-52s", "scenario");
        for (const auto& peer : peers.engines())
            std::printf (" %9s", peer.column.c_str());
        std::printf ("\n");
        // Each median is taken over ratios, not over the shares themselves. If the machine slows
        // by half between rounds, 6 % against 2 % becomes 9 % against 3 %, and both rounds still
        // give 3.00.
        for (size_t s = 0; s < scenarios.size(); ++s)
        {
            std::printf ("%-52s", scenarios[s]->name.c_str());
            for (const auto& each : ratios[s])
            {
                // A pair has fewer ratios than rounds when the peer or the scenario gave no figure
                // in some of them. With none at all a dash is printed, as median needs at least
                // one.
                if (each.empty())
                    std::printf (" %9s", "-");
                else
                    std::printf (" %9.2f", median (each));
            }
            std::printf ("\n");
        }
    }

    return allRan ? 0 : 1;
}
} // namespace

int main (int argc, char* argv[])
{
    // Reading the arguments and running both happen inside the callback, so a BadArguments thrown
    // by pinToCore leaves through toolargs::run just as one from readArguments does.
    return toolargs::run (program, argc, argv, [] (toolargs::ArgumentList& arguments)
    {
        return runBenchmarks (readArguments (arguments));
    });
}
