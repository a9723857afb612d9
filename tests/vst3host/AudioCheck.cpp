// A few seconds of audio through the processor at its defaults, as a host's audio thread would
// send it: two seconds of plucked tones, then silence. The output must be finite and audible,
// must not be the input passed through, and must keep sounding after the input stops: the
// grains replay the captured second, which a dead engine or a bypassed one would not.
#include "AudioRender.h"
#include "Checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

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
} // namespace

CheckOutcome checkAudio (CheckContext& context)
{
    auto& report = context.report;
    PluginInstance instance (context.module.getFactory(), context.host);
    if (! report.expect (instance.setupError().empty(), "instance set up " + instance.setupError()))
        return CheckOutcome::ran;

    const auto input = pluckedTones (sampleRate, inputSamples, totalSamples);
    StereoSignal output;
    const auto error = renderAudio (instance, input, output, sampleRate, blockSize);
    if (! report.expect (error.empty(), "48 kHz in 512-sample blocks, every block processed " + error))
        return CheckOutcome::ran;

    bool finite = true;
    double largestChange = 0.0;
    for (int c = 0; c < 2; ++c)
        for (size_t i = 0; i < output.channels[c].size(); ++i)
        {
            finite = finite && std::isfinite (output.channels[c][i]);
            largestChange = std::max (largestChange, (double) std::abs (output.channels[c][i] - input.channels[c][i]));
        }

    const double whilePlaying = rmsOf (output, 0, inputSamples);
    const double afterInput = rmsOf (output, inputSamples, inputSamples + 24000);
    report.expect (finite, "every output sample is finite");
    report.expect (whilePlaying > 1.0e-3, "output level while the input plays: RMS " + figure (whilePlaying));
    report.expect (largestChange > 1.0e-3, "the output is not the input passed through: largest difference " + figure (largestChange));
    report.expect (afterInput > 1.0e-4, "the grains keep sounding after the input stops: RMS " + figure (afterInput)
                                            + " over the next half second");
    return CheckOutcome::ran;
}
