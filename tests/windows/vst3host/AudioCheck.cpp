// A few seconds of audio through the processor at its defaults, as a host's audio thread would
// send it: two seconds of plucked tones, then silence. The output must be finite and audible,
// must not be the input passed through, and must keep sounding after the input stops: the
// grains replay the captured second, which a dead engine or a bypassed one would not.
#include "Checks.h"
#include "PluginInstance.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int inputSamples = 2 * 48000;
// 144000 is not a multiple of 512, so render runs 282 blocks and collects 144384 samples per
// channel, 384 more than this.
constexpr int totalSamples = 3 * 48000;

// Decaying tones, a new one every quarter second, a little apart between the channels.
float inputSample (int channel, int index)
{
    if (index >= inputSamples)
        return 0.0f;
    const double pi = 3.14159265358979323846;
    // Index 30000, for example, falls in note 2 at t = 0.125 s: 220 * 1.5 = 330 Hz on the left,
    // 331.65 Hz on the right. After four notes the pitches repeat.
    const int note = index / 12000;
    const double t = (index % 12000) / sampleRate;
    const double frequency = 220.0 * (1.0 + 0.25 * (note % 4)) * (channel == 0 ? 1.0 : 1.005);
    // The envelope falls from 0.4 to about 0.09 within a note, and the sine starts at zero.
    return (float) (0.4 * std::exp (-6.0 * t) * std::sin (2.0 * pi * frequency * t));
}

// Input and output grow by one block per pass in render, so an index means the same moment in both
// and they can be compared sample by sample.
struct Signals
{
    std::vector<float> input[2], output[2];
};

// Stops at the first block the processor refuses. The processor must already be set up and active,
// with its buses switched on.
bool render (IAudioProcessor& processor, Signals& signals)
{
    std::vector<float> in[2], out[2];
    for (int c = 0; c < 2; ++c)
    {
        in[c].resize (blockSize);
        out[c].resize (blockSize);
    }
    // These pointers are taken once and used for every block, so the four buffers must not be
    // resized from here on; the loop only overwrites their contents.
    float* inputs[2] = { in[0].data(), in[1].data() };
    float* outputs[2] = { out[0].data(), out[1].data() };

    AudioBusBuffers inputBus {}, outputBus {};
    inputBus.numChannels = outputBus.numChannels = 2;
    inputBus.channelBuffers32 = inputs;
    outputBus.channelBuffers32 = outputs;

    // No parameter changes or events are attached, so nothing moves the processor away from its
    // defaults during the run.
    ProcessData data {};
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numInputs = data.numOutputs = 1;
    data.inputs = &inputBus;
    data.outputs = &outputBus;

    for (int start = 0; start < totalSamples; start += blockSize)
    {
        data.numSamples = blockSize;
        for (int c = 0; c < 2; ++c)
        {
            // The block starting at 95744 straddles the end of the tones: its first 256 samples
            // carry the last note, the other 256 are zero.
            for (int i = 0; i < blockSize; ++i)
                in[c][(size_t) i] = inputSample (c, start + i);
            // Copied before process is called, so the record stays what was sent even if the
            // processor writes into its input buffers.
            signals.input[c].insert (signals.input[c].end(), in[c].begin(), in[c].end());
        }

        if (processor.process (data) != kResultOk)
            return false;

        for (int c = 0; c < 2; ++c)
            signals.output[c].insert (signals.output[c].end(), out[c].begin(), out[c].end());
    }
    return true;
}

// One level over both channels together, hence the 2.0 in the divisor. The range must not be empty
// and must end within the collected output.
double rms (const Signals& signals, int from, int to)
{
    double sum = 0.0;
    for (const auto& channel : signals.output)
        for (int i = from; i < to; ++i)
            sum += (double) channel[(size_t) i] * channel[(size_t) i];
    return std::sqrt (sum / (2.0 * (to - from)));
}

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

    auto& processor = *instance.processor.get();
    // VST3 wants the setup made while the component is inactive, so this comes before setActive.
    // The block size given here is the largest that render may send.
    ProcessSetup setup { kRealtime, kSample32, blockSize, sampleRate };
    report.expect (processor.setupProcessing (setup) == kResultOk, "48 kHz, 512-sample blocks accepted");
    // Hosts switch the buses on before activating; JUCE's wrapper renders silence otherwise.
    report.expect (instance.component->activateBus (kAudio, kInput, 0, true) == kResultOk
                       && instance.component->activateBus (kAudio, kOutput, 0, true) == kResultOk,
                   "audio buses switched on");
    report.expect (instance.component->setActive (true) == kResultOk, "component activated");
    processor.setProcessing (true);

    Signals signals;
    const bool processed = render (processor, signals);

    // Switched off in the reverse order of the start, and before the result is looked at, so a
    // failed render also leaves the component inactive.
    processor.setProcessing (false);
    instance.component->setActive (false);
    if (! report.expect (processed, "every block processed"))
        return CheckOutcome::ran;

    bool finite = true;
    double largestChange = 0.0;
    for (int c = 0; c < 2; ++c)
        for (size_t i = 0; i < signals.output[c].size(); ++i)
        {
            finite = finite && std::isfinite (signals.output[c][i]);
            // A NaN sample leaves largestChange as it was, because std::max keeps its first
            // argument when the comparison is false; the finite flag is what catches it.
            largestChange = std::max (largestChange, (double) std::abs (signals.output[c][i] - signals.input[c][i]));
        }

    const double whilePlaying = rms (signals, 0, inputSamples);
    // Samples 96000 to 120000, where the input is already zero.
    const double afterInput = rms (signals, inputSamples, inputSamples + 24000);
    report.expect (finite, "every output sample is finite");
    report.expect (whilePlaying > 1.0e-3, "output level while the input plays: RMS " + figure (whilePlaying));
    report.expect (largestChange > 1.0e-3, "the output is not the input passed through: largest difference " + figure (largestChange));
    report.expect (afterInput > 1.0e-4, "the grains keep sounding after the input stops: RMS " + figure (afterInput)
                                            + " over the next half second");
    return CheckOutcome::ran;
}
