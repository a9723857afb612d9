// Sweeps settings and measures the output the way a user's ears and meters would: the worst
// click of short grains on a sine whose capture has a step at the write head, over block
// lengths and grain sizes; and the peaks of full-scale noise under full feedback, over shapes,
// grain counts, sizes and Space. It asserts nothing: the suite tests a few cells of each.

#include "SoundRig.h"

#include "shell/ParameterIDs.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace
{
// The defaults quoted here are written out by hand and have to follow those in Options.
void printUsage (std::FILE* to)
{
    std::fprintf (to,
                  "usage: drissel-sound-sweep clicks [--seconds S] [--seeds N] [--rate HZ] [--blocks LIST] [--sizes LIST]\n"
                  "       drissel-sound-sweep peaks [--seconds S] [--rate HZ]\n"
                  "  clicks   worst 1 ms peak above 9 kHz (dBFS) of a 441.5 Hz sine at -12 dBFS through 8 grains,\n"
                  "           Mix 1, Space 0, for every block length x Size x Feedback 0 and 0.5 x Freeze off and on\n"
                  "  peaks    output peak and RMS (dBFS) of full-scale white noise, Mix 1, Feedback 1, for every\n"
                  "           Shape x Grain Count 1, 2, 4, 64 x Size 30, 250, 1000 ms x Space 0 and 1\n"
                  "  --seconds S     audio measured per run (default 10)\n"
                  "  --seeds N       runs per cell with seeds 1..N, the worst kept (clicks; default 3)\n"
                  "  --rate HZ       sample rate (default 48000)\n"
                  "  --blocks LIST   block lengths, comma-separated (default 32,64,128,256,512,1024,2048,4096)\n"
                  "  --sizes LIST    Size in ms, comma-separated (default 30,45,60,85,100,150,250,500,1000)\n");
}

// Ends the process with status 2, so callers need no error path of their own after it.
[[noreturn]] void fail (const std::string& message)
{
    std::fprintf (stderr, "drissel-sound-sweep: %s\n(--help lists the options)\n", message.c_str());
    std::exit (2);
}

// The whole text must be a number: strtod stops at the x of \"12x\", which leaves *end nonzero.
// Writing the test as ! (value > 0.0) also turns away NaN, which value <= 0.0 would let through.
double number (const std::string& text, const std::string& option)
{
    char* end = nullptr;
    const double value = std::strtod (text.c_str(), &end);
    if (text.empty() || *end != '\0' || ! (value > 0.0))
        fail ("not a positive number for " + option + ": '" + text + "'");
    return value;
}

std::vector<double> numbers (const std::string& text, const std::string& option)
{
    std::vector<double> values;
    size_t start = 0;
    for (;;)
    {
        const auto comma = text.find (',', start);
        // For \"32,64\" the first pass takes two characters from 0 and the second starts at 3.
        // There comma is npos, and the huge count is cut off at the end of the text. An empty
        // item, as in \"32,,64\", reaches number and fails.
        values.push_back (number (text.substr (start, comma - start), option));
        if (comma == std::string::npos)
            return values;
        start = comma + 1;
    }
}

struct Options
{
    std::string mode;
    double seconds = 10.0;
    int seeds = 3;
    double rate = 48000.0;
    // Held as doubles because numbers() parses both lists; sweepClicks cuts the block lengths to
    // int.
    std::vector<double> blocks { 32, 64, 128, 256, 512, 1024, 2048, 4096 };
    std::vector<double> sizes { 30, 45, 60, 85, 100, 150, 250, 500, 1000 };
};

Options parse (int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        // Steps i past the value it returns, so it must be called once per option. argument is a
        // copy and goes on naming the option.
        const auto value = [&]() -> std::string
        {
            if (i + 1 >= argc)
                fail ("missing value after " + argument);
            return argv[++i];
        };

        // Takes effect as soon as it is reached, so arguments after it are not checked.
        if (argument == "--help" || argument == "-h")
        {
            printUsage (stdout);
            std::exit (0);
        }
        else if (argument == "--seconds") options.seconds = number (value(), argument);
        else if (argument == "--seeds")   options.seeds = (int) number (value(), argument);
        else if (argument == "--rate")    options.rate = number (value(), argument);
        else if (argument == "--blocks")  options.blocks = numbers (value(), argument);
        else if (argument == "--sizes")   options.sizes = numbers (value(), argument);
        else if (options.mode.empty() && (argument == "clicks" || argument == "peaks")) options.mode = argument;
        else fail ("unknown argument '" + argument + "'");
    }

    // The mode word may stand anywhere among the options. A second one is rejected above as
    // unknown, since mode is no longer empty.
    if (options.mode.empty())
        fail ("say what to sweep: clicks or peaks");
    return options;
}

void sweepClicks (const Options& options)
{
    // An amplitude of 0.25 is 20 log10 (0.25), about -12 dBFS.
    const sound::Sine sine { 441.5, 0.25f };
    const auto signal = [&sine, rate = options.rate] (juce::int64 frame)
    {
        const float value = sine (frame, rate);
        return std::pair { value, value };
    };

    std::printf ("worst 1 ms peak above 9 kHz, dBFS, over %d seed(s) of %.0f s; clicks per second (above -60 dBFS) in brackets\n",
                 options.seeds, options.seconds);
    std::printf ("%6s %6s %8s %6s %16s\n", "block", "size", "feedback", "freeze", "worst");

    float worstOfAll = -200.0f;
    // The defaults make 8 x 9 x 2 x 2 = 288 cells of three seeds each, so 864 runs of 11.5 s of
    // audio.
    for (const double block : options.blocks)
        for (const double size : options.sizes)
            for (const float feedback : { 0.0f, 0.5f })
                for (const bool freeze : { false, true })
                {
                    float worst = -200.0f;
                    double clicks = 0.0;
                    for (int seed = 1; seed <= options.seeds; ++seed)
                    {
                        // A new rig for each run, so no captured audio or settings leak from one
                        // seed or cell into the next.
                        sound::Rig rig ((int) block, options.rate, seed);
                        rig.set (ParameterIDs::mix, 1.0f);
                        rig.set (ParameterIDs::space, 0.0f);
                        rig.set (ParameterIDs::feedback, feedback);
                        rig.set (ParameterIDs::grainCount, 8.0f);
                        rig.set (ParameterIDs::size, (float) size);
                        // These 1.5 s are not metered, which keeps the start-up out of the result.
                        // Freeze is set only after them, so that there is already sine in the
                        // capture to hold.
                        rig.run (1.5, signal);
                        if (freeze)
                            rig.set (ParameterIDs::freeze, 1.0f);

                        sound::ClickMeter meter (options.rate);
                        rig.run (options.seconds, signal, [&meter] (const auto&, const auto& output) { meter.measure (output); });
                        // The two maxima are taken separately, so the level and the click rate in
                        // a row may come from different seeds.
                        worst = juce::jmax (worst, meter.worstDecibels());
                        clicks = juce::jmax (clicks, meter.clicksPerSecond());
                    }

                    worstOfAll = juce::jmax (worstOfAll, worst);
                    std::printf ("%6d %6.0f %8.1f %6s %8.1f (%.2f)\n", (int) block, size, (double) feedback, freeze ? "on" : "off",
                                 (double) worst, clicks);
                    std::fflush (stdout);
                }

    std::printf ("worst of all: %.1f dBFS\n", (double) worstOfAll);
}

void sweepPeaks (const Options& options)
{
    std::printf ("full-scale white noise, Mix 1, Feedback 1, seed 1, %.0f s: output peak and RMS, dBFS\n", options.seconds);
    std::printf ("%6s %6s %6s %6s %8s %8s\n", "shape", "grains", "size", "space", "peak", "rms");

    // A linear magnitude, turned into decibels only for printing; above12 counts cells.
    float highest = 0.0f;
    int above12 = 0;
    for (int shape = 0; shape < 4; ++shape)
        for (const float grains : { 1.0f, 2.0f, 4.0f, 64.0f })
            for (const float size : { 30.0f, 250.0f, 1000.0f })
                for (const float space : { 0.0f, 1.0f })
                {
                    sound::Rig rig (512, options.rate, 1);
                    rig.set (ParameterIDs::mix, 1.0f);
                    rig.set (ParameterIDs::feedback, 1.0f);
                    rig.set (ParameterIDs::shape, (float) shape);
                    rig.set (ParameterIDs::grainCount, grains);
                    rig.set (ParameterIDs::size, size);
                    rig.set (ParameterIDs::space, space);

                    // Seeded anew for every cell, so all of them get the same noise and differ
                    // only by their settings.
                    juce::Random noise (1);
                    const auto signal = [&noise] (juce::int64)
                    {
                        // Maps [0, 1) to [-1, 1). Left and right take successive numbers from one
                        // generator, so the channels differ.
                        const float left = 2.0f * noise.nextFloat() - 1.0f;
                        return std::pair { left, 2.0f * noise.nextFloat() - 1.0f };
                    };

                    float peak = 0.0f;
                    double squares = 0.0;
                    juce::int64 count = 0;
                    // Metered from the first sample, without the lead-in that sweepClicks has, so
                    // a peak at the start counts too.
                    rig.run (options.seconds, signal, [&] (const auto&, const juce::AudioBuffer<float>& output)
                    {
                        peak = juce::jmax (peak, output.getMagnitude (0, output.getNumSamples()));
                        for (int channel = 0; channel < 2; ++channel)
                            for (int i = 0; i < output.getNumSamples(); ++i)
                                squares += juce::square ((double) output.getSample (channel, i));
                        // Counts both channels, matching the sum of squares, so the RMS is over
                        // left and right together.
                        count += 2 * output.getNumSamples();
                    });

                    highest = juce::jmax (highest, peak);
                    // +12 dBFS is a linear peak of about 3.98.
                    above12 += sound::decibels (peak) > 12.0f ? 1 : 0;
                    std::printf ("%6d %6.0f %6.0f %6.0f %8.1f %8.1f\n", shape, (double) grains, (double) size, (double) space,
                                 (double) sound::decibels (peak), (double) sound::decibels (std::sqrt (squares / (double) count)));
                    std::fflush (stdout);
                }

    // The 192 is 4 shapes x 4 grain counts x 3 sizes x 2 Space values, written into the text, so
    // it has to change with the loops.
    std::printf ("highest peak: %.1f dBFS; cells above +12 dBFS: %d of 192\n", (double) sound::decibels (highest), above12);
}
} // namespace

int main (int argc, char** argv)
{
    // Parsed before JUCE starts, because --help and bad arguments leave through std::exit, which
    // would skip the initialiser's destructor.
    const auto options = parse (argc, argv);
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    if (options.mode == "clicks")
        sweepClicks (options);
    else
        sweepPeaks (options);
    return 0;
}
