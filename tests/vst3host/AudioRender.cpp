/*
 * Drives a VST3 instance through one complete render and collects what it puts out. renderAudio
 * calls startProcessing, sends the signal through processBlocks and then switches the instance off
 * again. The overloads that take a single block size pass a list of one to those that take
 * several. Errors travel back as text, and an empty string means success.
 */
#include "AudioRender.h"

#include <algorithm>

using namespace Steinberg;
using namespace Steinberg::Vst;

std::string processBlocks (IAudioProcessor& processor, const StereoSignal& input, StereoSignal& output, int blockSize)
{
    return processBlocks (processor, input, output, std::vector<int> { blockSize });
}

// The list must not be empty and its lengths must be positive, since the longest sizes the buffers
// and the loop advances by them. Input and output must be different objects, because output is
// cleared before input is read.
std::string processBlocks (IAudioProcessor& processor, const StereoSignal& input, StereoSignal& output,
                           const std::vector<int>& blockLengths)
{
    const int blockSize = *std::max_element (blockLengths.begin(), blockLengths.end());
    std::vector<float> in[2], out[2];
    for (int c = 0; c < 2; ++c)
    {
        in[c].resize ((size_t) blockSize);
        out[c].resize ((size_t) blockSize);
        output.channels[c].clear();
    }
    // Taken after the resizing above, which may move the samples; the vectors keep their size from
    // here on, so the pointers stay valid for every block.
    float* inputs[2] = { in[0].data(), in[1].data() };
    float* outputs[2] = { out[0].data(), out[1].data() };

    AudioBusBuffers inputBus {}, outputBus {};
    inputBus.numChannels = outputBus.numChannels = 2;
    inputBus.channelBuffers32 = inputs;
    outputBus.channelBuffers32 = outputs;

    ProcessData data {};
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numInputs = data.numOutputs = 1;
    data.inputs = &inputBus;
    data.outputs = &outputBus;

    for (int start = 0, block = 0; start < input.length(); start += data.numSamples, ++block)
    {
        // With 1000 samples and the lengths 100 and 300, the blocks are 100, 300, 100, 300, 100
        // and a last one cut from 300 to 100. The loop header then advances start by the length
        // actually sent.
        data.numSamples = std::min (blockLengths[(size_t) block % blockLengths.size()], input.length() - start);
        for (int c = 0; c < 2; ++c)
            std::copy_n (input.channels[c].begin() + start, data.numSamples, in[c].begin());

        // Stops at the first refusal; output keeps the blocks before it and is shorter than the
        // input.
        if (processor.process (data) != kResultOk)
            return "block at sample " + std::to_string (start) + " not processed";

        // Takes just this block's samples: after a shorter block the rest of the buffer still
        // holds older ones.
        for (int c = 0; c < 2; ++c)
            output.channels[c].insert (output.channels[c].end(), out[c].begin(), out[c].begin() + data.numSamples);
    }
    return {};
}

std::string startProcessing (PluginInstance& instance, double sampleRate, int blockSize)
{
    // VST3 wants the set-up while the component is inactive, so this comes before setActive.
    // blockSize is announced as the maximum, and no later block may be longer.
    ProcessSetup setup { kRealtime, kSample32, blockSize, sampleRate };
    if (instance.processor->setupProcessing (setup) != kResultOk)
        return "processing set-up refused";
    if (instance.component->activateBus (kAudio, kInput, 0, true) != kResultOk
        || instance.component->activateBus (kAudio, kOutput, 0, true) != kResultOk)
        return "audio buses not switched on";
    if (instance.component->setActive (true) != kResultOk)
        return "component not activated";
    // The result is not looked at, since a processor may answer kNotImplemented here and still
    // process.
    instance.processor->setProcessing (true);
    return {};
}

std::string renderAudio (PluginInstance& instance, const StereoSignal& input, StereoSignal& output,
                         double sampleRate, int blockSize)
{
    return renderAudio (instance, input, output, sampleRate, std::vector<int> { blockSize });
}

std::string renderAudio (PluginInstance& instance, const StereoSignal& input, StereoSignal& output,
                         double sampleRate, const std::vector<int>& blockLengths)
{
    const int longest = *std::max_element (blockLengths.begin(), blockLengths.end());
    if (auto error = startProcessing (instance, sampleRate, longest); ! error.empty())
        return error;

    // The error is held back until processing is stopped and the component deactivated, in the
    // reverse order of starting, so a failed block does not leave the instance running.
    const auto error = processBlocks (*instance.processor.get(), input, output, blockLengths);
    instance.processor->setProcessing (false);
    instance.component->setActive (false);
    return error;
}
