// A few seconds of audio through the processor at its defaults, as a host's audio thread would
// send it: two seconds of plucked tones, then silence. The output must be finite and audible,
// must not be the input passed through, and must keep sounding after the input stops: the
// grains replay the captured second, which a dead engine or a bypassed one would not. Then the
// same with 64 grains at random chromatic pitches, which runs every resampling and voice loop
// the processor picks for this machine (the vector-register versions included).
#include "AudioRender.h"
#include "Checks.h"
#include "HostParameters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int inputSamples = 2 * 48000;
constexpr int totalSamples = 3 * 48000;

std::string figure (double value)
{
    char text[32];
    std::snprintf (text, sizeof (text), "%.3g", value);
    return text;
}

// Sets parameters by title through the controller, as a host's generic editor does.
void setParameters (PluginInstance& instance, const std::vector<std::pair<std::string, double>>& values)
{
    for (const auto& [title, value] : values)
        instance.controller->setParamNormalized (parameterId (*instance.controller.get(), title), value);
}
} // namespace

CheckOutcome checkAudio (CheckContext& context)
{
    auto& report = context.report;
    const auto input = pluckedTones (sampleRate, inputSamples, totalSamples);

    {
        PluginInstance instance (context.module.getFactory(), context.host);
        if (! report.expect (instance.setupError().empty(), "instance set up " + instance.setupError()))
            return CheckOutcome::ran;

        StereoSignal output;
        const auto error = renderAudio (instance, input, output, sampleRate, blockSize);
        if (! report.expect (error.empty(), "48 kHz in 512-sample blocks, every block processed " + error))
            return CheckOutcome::ran;

        const double whilePlaying = rmsOf (output, 0, inputSamples);
        const double afterInput = rmsOf (output, inputSamples, inputSamples + 24000);
        report.expect (isFinite (output), "every output sample is finite");
        report.expect (whilePlaying > 1.0e-3, "output level while the input plays: RMS " + figure (whilePlaying));
        report.expect (largestDifference (output, input) > 1.0e-3,
                       "the output is not the input passed through: largest difference " + figure (largestDifference (output, input)));
        report.expect (afterInput > 1.0e-4, "the grains keep sounding after the input stops: RMS " + figure (afterInput)
                                                + " over the next half second");
    }

    PluginInstance instance (context.module.getFactory(), context.host);
    if (! report.expect (instance.setupError().empty(), "instance set up " + instance.setupError()))
        return CheckOutcome::ran;
    // Normalised: Grain Count 64, Pitch Mode "chromatic", Pitch Rand 1, Pitch Direction "both".
    setParameters (instance, { { "Grain Count", 1.0 }, { "Pitch Mode", 0.0 }, { "Pitch Rand", 1.0 }, { "Pitch Direction", 0.0 } });
    StereoSignal output;
    const auto error = renderAudio (instance, input, output, sampleRate, blockSize);
    if (! report.expect (error.empty(), "64 grains at random chromatic pitches, every block processed " + error))
        return CheckOutcome::ran;
    const double whilePlaying = rmsOf (output, 0, inputSamples);
    report.expect (isFinite (output), "64 grains at random chromatic pitches: every output sample is finite");
    report.expect (whilePlaying > 1.0e-3, "64 grains at random chromatic pitches: RMS " + figure (whilePlaying));
    return CheckOutcome::ran;
}
