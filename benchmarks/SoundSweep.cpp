// Sweeps settings and measures the output the way a user's ears and meters would: the worst
// click of grains on a sine whose capture has a step at the write head, over rates, sizes,
// feedback, freeze, pitches and shapes, each cell over enough seeds that a fault in one seed
// of twenty shows; and the peaks of full-scale noise under full feedback, over shapes, grain
// counts, sizes and Space. It asserts nothing: the suite tests the cells where faults were found.

#include "HighBandPeaks.h"
#include "IsolatedEvents.h"
#include "SoundRig.h"

#include "shell/DRPresetBank.h"
#include "shell/ParameterIDs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace
{
void printUsage (std::FILE* to)
{
    std::fprintf (to,
                  "usage: drissel-sound-sweep clicks [--seeds N] [--first-seed K] [--rates LIST] [--sizes LIST]\n"
                  "                                  [--feedback LIST] [--freeze LIST] [--blocks LIST] [--seconds S]\n"
                  "                                  [--tone HZ] [--jobs N]\n"
                  "                                  [--pitched [--modes LIST] [--pitches LIST] [--random LIST] [--shapes LIST]]\n"
                  "       drissel-sound-sweep presets [--seeds N] [--first-seed K] [--rates LIST] [--seconds S] [--tone HZ]\n"
                  "       drissel-sound-sweep peaks [--seconds S] [--rate HZ]\n"
                  "  clicks   the click figure: the worst 1 ms peak (dBFS) of the output high-passed above 9 kHz\n"
                  "           (10th-order Butterworth, forwards and backwards), from 1.25 s on, of a 441.5 Hz sine at\n"
                  "           -12 dBFS (20 ms raised-cosine fade-in) through 8 grains, Mix 1, Space 0. One line per cell\n"
                  "           of rate x block x Size x Feedback x Freeze (x pitch, random share, direction, shape with\n"
                  "           --pitched): the worst figure over the seeds, its seed and time, and how many seeds pass\n"
                  "           -60 and -65 dBFS; then the highest steady level above 9 kHz of any seed (its median\n"
                  "           1 ms peak: pitched-up grains fed back make a ladder of partials up there, the sound, not a\n"
                  "           click) and its most isolated event (as for presets) with its seed, and how many seeds\n"
                  "           have one more than 3 dB above the level around. Freeze, where on, is switched on at 1.25 s\n"
                  "           (and off at 2.25 s for on-off).\n"
                  "  presets  the click figure's sine through each factory preset, steady: per preset and rate the\n"
                  "           worst figure with its seed and time, the steady level above 9 kHz (the median 1 ms peak,\n"
                  "           the highest over the seeds), how many seeds pass -60 dBFS, and the most isolated event:\n"
                  "           how far the part of a 1 ms peak above -60 that the 20 ms either side do not predict\n"
                  "           stands above the level 3 to 10 ms around it (with its seed and time), and how many\n"
                  "           seeds have one more than 3 dB above it\n"
                  "  peaks    output peak and RMS (dBFS) of full-scale white noise, Mix 1, Feedback 1, for every\n"
                  "           Shape x Grain Count 1, 2, 4, 64 x Size 30, 250, 1000 ms x Space 0 and 1\n"
                  "  --seeds N         runs per cell, seeds K..K+N-1 (clicks; default 40: a fault in 1 seed of 20 shows)\n"
                  "  --first-seed K    the first seed (default 1)\n"
                  "  --rates LIST      sample rates, comma-separated (clicks; default 44100); --rate HZ is one rate\n"
                  "  --sizes LIST      Size in ms (default 30,45,60,85,100,250,1000)\n"
                  "  --feedback LIST   Feedback values (default 0,0.5; with --pitched 0)\n"
                  "  --freeze LIST     off, on, or on-off: on for a second and off again, so that the capture holds\n"
                  "                    the record fades out and in (default off,on)\n"
                  "  --blocks LIST     block lengths (default 512; the output is the same at any block length)\n"
                  "  --seconds S       seconds measured per run after the first 1.25 (default 10.75; peaks: 10)\n"
                  "  --pitched         adds the pitch grid: each pitch with Pitch Rand 0, and with Pitch Rand 1 in\n"
                  "                    each direction (both, down, up; the step then does not matter), for each shape\n"
                  "  --modes LIST      pitch modes of the grid: chromatic, octaves, fifths, major, minor (default octaves)\n"
                  "  --pitches LIST    \"Pitch\" in semitones of the grid (default 0,12,24)\n"
                  "  --random LIST     the grid's random shares: 0 (Pitch Rand 0, at each pitch), both, down, up\n"
                  "                    (Pitch Rand 1 in that direction; default 0,both,down,up)\n"
                  "  --shapes LIST     shapes of the grid, 0 rectangle to 3 linear attack (default 0,1,2,3)\n"
                  "  --tone HZ         the sine's frequency (default 441.5): below 1.5 kHz, what pitched-up feedback\n"
                  "                    makes of it stays below 9 kHz\n"
                  "  --jobs N          cells measured at once, each in a process of its own (clicks; default 1); the\n"
                  "                    lines come out in the cells' order, the same as with one\n");
}

// Ends the process with status 2, so callers need no error path of their own after it.
[[noreturn]] void fail (const std::string& message)
{
    std::fprintf (stderr, "drissel-sound-sweep: %s\n(--help lists the options)\n", message.c_str());
    std::exit (2);
}

double number (const std::string& text, const std::string& option, bool zeroAllowed = false)
{
    char* end = nullptr;
    const double value = std::strtod (text.c_str(), &end);
    if (text.empty() || *end != '\0' || ! (zeroAllowed ? value >= 0.0 : value > 0.0))
        fail ("not a " + std::string (zeroAllowed ? "non-negative" : "positive") + " number for " + option + ": '" + text + "'");
    return value;
}

std::vector<std::string> words (const std::string& text)
{
    std::vector<std::string> values;
    size_t start = 0;
    for (;;)
    {
        const auto comma = text.find (',', start);
        values.push_back (text.substr (start, comma - start));
        if (comma == std::string::npos)
            return values;
        start = comma + 1;
    }
}

std::vector<double> numbers (const std::string& text, const std::string& option, bool zeroAllowed = false)
{
    std::vector<double> values;
    for (const auto& word : words (text))
        values.push_back (number (word, option, zeroAllowed));
    return values;
}

int indexOf (const std::vector<std::string>& names, const std::string& name, const std::string& option)
{
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return (int) i;
    fail ("unknown value for " + option + ": '" + name + "'");
}

const std::vector<std::string> modeNames { "chromatic", "octaves", "fifths", "major", "minor" };
const std::vector<std::string> freezeNames { "off", "on", "on-off" };
const std::vector<std::string> directionNames { "both", "down", "up" }; // the choices' order

struct Options
{
    std::string mode;
    double seconds = 10.75;
    bool secondsGiven = false;
    int seeds = 40;
    int firstSeed = 1;
    std::vector<double> rates { 44100 };
    std::vector<double> blocks { 512 };
    std::vector<double> sizes { 30, 45, 60, 85, 100, 250, 1000 };
    std::vector<double> feedbacks { 0, 0.5 };
    bool feedbackGiven = false;
    std::vector<int> freezes { 0, 1 }; // an index of freezeNames
    bool pitched = false;
    std::vector<int> modes { 1 };
    std::vector<double> pitches { 0, 12, 24 };
    std::vector<int> shapes { 0, 1, 2, 3 };
    std::vector<int> randoms { -1, 0, 1, 2 }; // -1: Pitch Rand 0; else Pitch Rand 1 in that direction
    double tone = 441.5;
    int jobs = 1;
};

Options parse (int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        const auto value = [&]() -> std::string
        {
            if (i + 1 >= argc)
                fail ("missing value after " + argument);
            return argv[++i];
        };

        if (argument == "--help" || argument == "-h")
        {
            printUsage (stdout);
            std::exit (0);
        }
        else if (argument == "--seconds")
        {
            options.seconds = number (value(), argument);
            options.secondsGiven = true;
        }
        else if (argument == "--seeds")      options.seeds = (int) number (value(), argument);
        else if (argument == "--first-seed") options.firstSeed = (int) number (value(), argument, true);
        else if (argument == "--rate")       options.rates = { number (value(), argument) };
        else if (argument == "--rates")      options.rates = numbers (value(), argument);
        else if (argument == "--blocks")     options.blocks = numbers (value(), argument);
        else if (argument == "--sizes")      options.sizes = numbers (value(), argument);
        else if (argument == "--feedback")
        {
            options.feedbacks = numbers (value(), argument, true);
            options.feedbackGiven = true;
        }
        else if (argument == "--freeze")
        {
            options.freezes.clear();
            for (const auto& word : words (value()))
                options.freezes.push_back (indexOf (freezeNames, word, argument));
        }
        else if (argument == "--pitched") options.pitched = true;
        else if (argument == "--tone")    options.tone = number (value(), argument);
        else if (argument == "--modes")
        {
            options.modes.clear();
            for (const auto& word : words (value()))
                options.modes.push_back (indexOf (modeNames, word, argument));
        }
        else if (argument == "--pitches")
        {
            options.pitches.clear();
            for (const auto& word : words (value()))
            {
                char* end = nullptr;
                const double semitones = std::strtod (word.c_str(), &end);
                if (word.empty() || *end != '\0' || std::abs (semitones) > 24.0)
                    fail ("not a pitch from -24 to 24 semitones for --pitches: '" + word + "'");
                options.pitches.push_back (semitones);
            }
        }
        else if (argument == "--random")
        {
            options.randoms.clear();
            for (const auto& word : words (value()))
                options.randoms.push_back (indexOf ({ "0", "both", "down", "up" }, word, argument) - 1);
        }
        else if (argument == "--jobs")
        {
            options.jobs = juce::jmax (1, (int) number (value(), argument));
        }
        else if (argument == "--shapes")
        {
            options.shapes.clear();
            for (const auto& word : words (value()))
                options.shapes.push_back (indexOf ({ "0", "1", "2", "3" }, word, argument));
        }
        else if (options.mode.empty() && (argument == "clicks" || argument == "presets" || argument == "peaks"))
            options.mode = argument;
        else fail ("unknown argument '" + argument + "'");
    }

    if (options.mode.empty())
        fail ("say what to sweep: clicks, presets or peaks");
    if (options.mode == "peaks" && ! options.secondsGiven)
        options.seconds = 10.0;
    // Pitched-up grains fed back climb out of the sine's band by themselves: wanted partials then
    // lie above 9 kHz, where the figure looks for clicks.
    if (options.pitched && ! options.feedbackGiven)
        options.feedbacks = { 0.0 };
    return options;
}

// What the pitch grid sets: the step, the random share and its direction, the shape. Unpitched
// cells leave all four at the parameters' defaults.
struct PitchCell
{
    int mode = 1;
    double semitones = 0.0;
    float random = 0.0f;
    int direction = 0;
    int shape = -1; // -1: the default shape

    std::string describe() const
    {
        if (shape < 0)
            return "";
        char text[96];
        char step[8] = "  -";
        if (random < 1.0f)
            std::snprintf (step, sizeof step, "%+3.0f", semitones);
        std::snprintf (text, sizeof text, " %-9s %4s %4.2f %-4s %5d", modeNames[(size_t) mode].c_str(), step,
                       (double) random, random > 0.0f ? directionNames[(size_t) direction].c_str() : "-", shape);
        return text;
    }
};

std::vector<PitchCell> pitchCells (const Options& options)
{
    if (! options.pitched)
        return { PitchCell {} };

    // With Pitch Rand 1 every grain draws its own step, whatever "Pitch" says.
    std::vector<PitchCell> cells;
    for (const int mode : options.modes)
        for (const int random : options.randoms)
        {
            if (random < 0)
            {
                for (const double semitones : options.pitches)
                    for (const int shape : options.shapes)
                        cells.push_back ({ mode, semitones, 0.0f, 0, shape });
            }
            else
            {
                for (const int shape : options.shapes)
                    cells.push_back ({ mode, 0.0, 1.0f, random, shape });
            }
        }
    return cells;
}

constexpr double measuredFrom = 1.25;
// Run on past the measurement, so that the filter run backwards meets the last measured
// millisecond with the output as it goes on.
constexpr double runOn = 0.05;

float median (std::vector<float> values);

// One run's figure, and what tells a click from a steady sound above 9 kHz: pitched-up grains
// fed back climb out of any sine's band by themselves, a ladder of its partials that is the
// sound, not a click. There the steady level (the median 1 ms peak) is above -60 dBFS, and a
// click is what the sound around does not predict (sound::mostIsolatedEvent), as for the presets.
struct ClickReading
{
    sound::HighBandPeaks::Reading figure;
    float steady = -240.0f;
    float isolated = -240.0f; // the margin of its most isolated event
};

ClickReading clickRun (double rate, int block, int seed, double size, float feedback, int freeze,
                       const PitchCell& pitch, double seconds, double tone)
{
    sound::Rig rig (block, rate, seed);
    rig.set (ParameterIDs::mix, 1.0f);
    rig.set (ParameterIDs::space, 0.0f);
    rig.set (ParameterIDs::feedback, feedback);
    rig.set (ParameterIDs::grainCount, 8.0f);
    rig.set (ParameterIDs::size, (float) size);
    if (pitch.shape >= 0)
    {
        rig.set (ParameterIDs::pitchMode, (float) pitch.mode);
        rig.set (ParameterIDs::pitch, (float) (pitch.semitones / 24.0));
        rig.set (ParameterIDs::pitchRand, pitch.random);
        rig.set (ParameterIDs::pitchDirection, (float) pitch.direction);
        rig.set (ParameterIDs::shape, (float) pitch.shape);
    }

    const auto signal = [rate, tone] (juce::int64 frame) { return sound::clickFigureSine (frame, rate, tone); };
    sound::HighBandPeaks peaks (rate, measuredFrom, measuredFrom + seconds);
    const auto keep = [&peaks] (const auto&, const auto& output) { peaks.add (output); };
    rig.run (measuredFrom, signal, keep);
    if (freeze > 0)
        rig.set (ParameterIDs::freeze, 1.0f);
    if (freeze == 2)
    {
        rig.run (1.0, signal, keep);
        rig.set (ParameterIDs::freeze, 0.0f);
        rig.run (seconds - 1.0 + runOn, signal, keep);
    }
    else
    {
        rig.run (seconds + runOn, signal, keep);
    }

    const auto band = peaks.highBand();
    return { peaks.read (band, -60.0f), median (sound::HighBandPeaks::windowDecibels (band)),
             sound::mostIsolatedEvent (band).marginDecibels };
}

struct ClickCell
{
    double rate, block, size, feedback;
    int freeze;
    PitchCell pitch;
};

// What a cell's line says: the worst seed's figure and time, and how many seeds pass -60 and -65.
struct CellResult
{
    float worstDecibels = -240.0f;
    double worstSeconds = 0.0;
    int worstSeed = 0, above60 = 0, above65 = 0;
    float steady = -240.0f;   // the highest steady level of any seed
    float isolated = -240.0f; // the largest margin of any seed's most isolated event
    int isolatedSeed = 0, isolatedSeeds = 0; // and how many seeds have one above the limit
};

CellResult measureCell (const ClickCell& cell, const Options& options)
{
    CellResult result;
    for (int seed = options.firstSeed; seed < options.firstSeed + options.seeds; ++seed)
    {
        const auto run = clickRun (cell.rate, (int) cell.block, seed, cell.size, (float) cell.feedback, cell.freeze,
                                   cell.pitch, options.seconds, options.tone);
        const auto& reading = run.figure;
        result.steady = juce::jmax (result.steady, run.steady);
        result.isolatedSeeds += run.isolated > sound::isolatedEventLimitDecibels ? 1 : 0;
        if (run.isolated > result.isolated)
        {
            result.isolated = run.isolated;
            result.isolatedSeed = seed;
        }
        result.above60 += reading.worstDecibels > -60.0f ? 1 : 0;
        result.above65 += reading.worstDecibels > -65.0f ? 1 : 0;
        if (result.worstSeed == 0 || reading.worstDecibels > result.worstDecibels)
        {
            result.worstDecibels = reading.worstDecibels;
            result.worstSeconds = reading.worstSeconds;
            result.worstSeed = seed;
        }
    }
    return result;
}

// Cells measured in worker processes, the cells dealt out in turn; each worker sends back the
// index and the result of every cell it has measured, and the results come back in the cells'
// order. Processes, not threads: each has its processors, its framework and its timers to
// itself, as a host's plug-in has.
class CellWorkers
{
public:
    CellWorkers (const std::vector<ClickCell>& cells, const Options& options)
    {
        for (int worker = 0; worker < options.jobs; ++worker)
        {
            int ends[2];
            if (pipe (ends) != 0)
                fail ("no pipe for a worker");
            const pid_t child = fork();
            if (child < 0)
                fail ("no worker process");
            if (child == 0)
            {
                close (ends[0]);
                runWorker (cells, options, worker, ends[1]);
            }
            close (ends[1]);
            workers.push_back ({ child, ends[0] });
        }
    }

    // The result of the cell at this index, which belongs to worker index % jobs, waiting for it.
    CellResult take (size_t index)
    {
        auto& worker = workers[index % workers.size()];
        Message message {};
        if (! whole (::read, worker.from, reinterpret_cast<char*> (&message), sizeof message) || message.index != index)
            fail ("a worker stopped before its cells were done");
        return message.result;
    }

    ~CellWorkers()
    {
        for (auto& worker : workers)
        {
            close (worker.from);
            int status = 0;
            waitpid (worker.pid, &status, 0);
        }
    }

private:
    struct Message
    {
        size_t index;
        CellResult result;
    };

    struct Worker
    {
        pid_t pid;
        int from;
    };

    [[noreturn]] static void runWorker (const std::vector<ClickCell>& cells, const Options& options, int worker, int to)
    {
        {
            juce::ScopedJuceInitialiser_GUI juceInitialiser;
            for (size_t index = (size_t) worker; index < cells.size(); index += (size_t) options.jobs)
            {
                const Message message { index, measureCell (cells[index], options) };
                if (! whole (::write, to, reinterpret_cast<const char*> (&message), sizeof message))
                    break;
            }
        }
        close (to);
        _exit (0);
    }

    // Moves all of size bytes through the pipe with read or write, however many calls it takes.
    template <typename Call, typename Byte>
    static bool whole (Call call, int fd, Byte* bytes, size_t size)
    {
        for (size_t done = 0; done < size;)
        {
            const auto moved = call (fd, bytes + done, size - done);
            if (moved <= 0)
                return false;
            done += (size_t) moved;
        }
        return true;
    }

    std::vector<Worker> workers;
};

void sweepClicks (const Options& options)
{
    std::vector<ClickCell> cells;
    for (const double rate : options.rates)
        for (const double block : options.blocks)
            for (const double size : options.sizes)
                for (const double feedback : options.feedbacks)
                    for (const int freeze : options.freezes)
                        for (const auto& pitch : pitchCells (options))
                            cells.push_back ({ rate, block, size, feedback, freeze, pitch });

    std::printf ("click figure, dBFS, %.3f Hz sine, over seeds %d to %d, %.2f s measured each: the worst, its seed and "
                 "time, and the seeds above -60 and -65 dBFS\n",
                 options.tone, options.firstSeed, options.firstSeed + options.seeds - 1, options.seconds);
    std::printf ("%6s %5s %5s %4s %6s%s %7s %5s %8s %5s %5s %7s %8s %5s %5s\n", "rate", "block", "size", "fbk", "freeze",
                 options.pitched ? " mode      step rand dir  shape" : "", "worst", "seed", "at s", ">-60", ">-65", "steady",
                 "isolated", "seed", ">+3");
    std::fflush (stdout);

    std::optional<CellWorkers> workers;
    std::optional<juce::ScopedJuceInitialiser_GUI> juceInitialiser;
    if (options.jobs > 1)
        workers.emplace (cells, options);
    else
        juceInitialiser.emplace();

    float worstOfAll = -240.0f;
    int cellsAbove = 0;
    for (size_t index = 0; index < cells.size(); ++index)
    {
        const auto& cell = cells[index];
        const auto result = workers ? workers->take (index) : measureCell (cell, options);

        cellsAbove += result.above60 > 0 ? 1 : 0;
        worstOfAll = juce::jmax (worstOfAll, result.worstDecibels);
        char isolatedText[32] = "       -     -";
        if (result.isolated > -240.0f)
            std::snprintf (isolatedText, sizeof isolatedText, "%8.1f %5d", (double) result.isolated, result.isolatedSeed);
        std::printf ("%6.0f %5d %5.0f %4.2f %6s%s %7.1f %5d %8.4f %5d %5d %7.1f %s %5d\n", cell.rate, (int) cell.block, cell.size,
                     cell.feedback, freezeNames[(size_t) cell.freeze].c_str(), cell.pitch.describe().c_str(), (double) result.worstDecibels,
                     result.worstSeed, result.worstSeconds, result.above60, result.above65, (double) result.steady,
                     isolatedText, result.isolatedSeeds);
        std::fflush (stdout);
    }

    std::printf ("worst of all: %.1f dBFS; cells with a seed above -60 dBFS: %d of %d\n", (double) worstOfAll, cellsAbove,
                 (int) cells.size());
}

float median (std::vector<float> values)
{
    if (values.empty())
        return -240.0f;
    const auto middle = values.begin() + (std::ptrdiff_t) (values.size() / 2);
    std::nth_element (values.begin(), middle, values.end());
    return *middle;
}

void sweepPresets (const Options& options)
{
    std::printf ("click figure, dBFS, of each factory preset on the %.3f Hz sine, steady, over seeds %d to %d, %.2f s measured each\n",
                 options.tone, options.firstSeed, options.firstSeed + options.seeds - 1, options.seconds);
    std::printf ("%-12s %6s %7s %5s %8s %7s %5s %8s %5s %8s %5s\n", "preset", "rate", "worst", "seed", "at s", "steady", ">-60",
                 "isolated", "seed", "at s", ">+3");

    for (const double rate : options.rates)
        for (int preset = 0; preset < numPresets; ++preset)
        {
            sound::HighBandPeaks::Reading worst;
            sound::IsolatedEvent isolated;
            int worstSeed = 0, above60 = 0, isolatedSeed = 0, isolatedSeeds = 0;
            float steady = -240.0f;

            for (int seed = options.firstSeed; seed < options.firstSeed + options.seeds; ++seed)
            {
                sound::Rig rig (512, rate, seed);
                rig.choose (preset);
                const auto signal = [rate, tone = options.tone] (juce::int64 frame)
                { return sound::clickFigureSine (frame, rate, tone); };
                sound::HighBandPeaks peaks (rate, measuredFrom, measuredFrom + options.seconds);
                rig.run (measuredFrom + options.seconds + runOn, signal,
                         [&peaks] (const auto&, const auto& output) { peaks.add (output); });

                const auto reading = peaks.read (-60.0f);
                const auto band = peaks.highBand();
                const auto event = sound::mostIsolatedEvent (band);
                above60 += reading.worstDecibels > -60.0f ? 1 : 0;
                isolatedSeeds += event.marginDecibels > sound::isolatedEventLimitDecibels ? 1 : 0;
                std::vector<float> windowDecibels;
                for (const auto& window : band.windows)
                    windowDecibels.push_back (sound::decibels (window.peak));
                steady = juce::jmax (steady, median (windowDecibels));
                if (worstSeed == 0 || reading.worstDecibels > worst.worstDecibels)
                {
                    worst = reading;
                    worstSeed = seed;
                }
                if (event.marginDecibels > isolated.marginDecibels)
                {
                    isolated = event;
                    isolatedSeed = seed;
                }
            }

            char isolatedText[40] = "       -     -        -";
            if (isolated.marginDecibels > -240.0f)
                std::snprintf (isolatedText, sizeof isolatedText, "%8.1f %5d %8.3f", (double) isolated.marginDecibels,
                               isolatedSeed, isolated.seconds);
            std::printf ("%-12s %6.0f %7.1f %5d %8.4f %7.1f %5d %s %5d\n", presetBank[preset].name, rate,
                         (double) worst.worstDecibels, worstSeed, worst.worstSeconds, (double) steady, above60, isolatedText,
                         isolatedSeeds);
            std::fflush (stdout);
        }
}

void sweepPeaks (const Options& options)
{
    std::printf ("full-scale white noise, Mix 1, Feedback 1, seed 1, %.0f s: output peak and RMS, dBFS\n", options.seconds);
    std::printf ("%6s %6s %6s %6s %8s %8s\n", "shape", "grains", "size", "space", "peak", "rms");

    float highest = 0.0f;
    int above12 = 0;
    for (int shape = 0; shape < 4; ++shape)
        for (const float grains : { 1.0f, 2.0f, 4.0f, 64.0f })
            for (const float size : { 30.0f, 250.0f, 1000.0f })
                for (const float space : { 0.0f, 1.0f })
                {
                    sound::Rig rig (512, options.rates.front(), 1);
                    rig.set (ParameterIDs::mix, 1.0f);
                    rig.set (ParameterIDs::feedback, 1.0f);
                    rig.set (ParameterIDs::shape, (float) shape);
                    rig.set (ParameterIDs::grainCount, grains);
                    rig.set (ParameterIDs::size, size);
                    rig.set (ParameterIDs::space, space);

                    juce::Random noise (1);
                    const auto signal = [&noise] (juce::int64)
                    {
                        const float left = 2.0f * noise.nextFloat() - 1.0f;
                        return std::pair { left, 2.0f * noise.nextFloat() - 1.0f };
                    };

                    float peak = 0.0f;
                    double squares = 0.0;
                    juce::int64 count = 0;
                    rig.run (options.seconds, signal, [&] (const auto&, const juce::AudioBuffer<float>& output)
                    {
                        peak = juce::jmax (peak, output.getMagnitude (0, output.getNumSamples()));
                        for (int channel = 0; channel < 2; ++channel)
                            for (int i = 0; i < output.getNumSamples(); ++i)
                                squares += juce::square ((double) output.getSample (channel, i));
                        count += 2 * output.getNumSamples();
                    });

                    highest = juce::jmax (highest, peak);
                    above12 += sound::decibels (peak) > 12.0f ? 1 : 0;
                    std::printf ("%6d %6.0f %6.0f %6.0f %8.1f %8.1f\n", shape, (double) grains, (double) size, (double) space,
                                 (double) sound::decibels (peak), (double) sound::decibels (std::sqrt (squares / (double) count)));
                    std::fflush (stdout);
                }

    std::printf ("highest peak: %.1f dBFS; cells above +12 dBFS: %d of 192\n", (double) sound::decibels (highest), above12);
}
} // namespace

int main (int argc, char** argv)
{
    const auto options = parse (argc, argv);
    // The click sweep starts the framework where it measures: in each of its workers, if it has any.
    if (options.mode == "clicks")
    {
        sweepClicks (options);
        return 0;
    }

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    if (options.mode == "presets")
        sweepPresets (options);
    else
        sweepPeaks (options);
    return 0;
}
