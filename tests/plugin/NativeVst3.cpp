/*
 * Drives one plug-in instance through its component, controller and processor. A test calls
 * activate before processFor, and the state functions carry the component's bytes through a memory
 * stream. Failure is reported as false by activate, flushParameters and restoreState, and as an
 * empty vector by saveState.
 */
#include "NativeVst3.h"

#include "AudioRender.h"
#include "Report.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
constexpr int blockSize = 512;
}

std::unique_ptr<PluginInstance> NativeVst3Module::createInstance()
{
    return std::make_unique<PluginInstance> (module.getFactory(), host);
}

void setParameter (PluginInstance& instance, const std::string& title, double normalised)
{
    instance.controller->setParamNormalized (parameterId (*instance.controller.get(), title), normalised);
}

bool activate (PluginInstance& instance, double sampleRate)
{
    return startProcessing (instance, sampleRate, blockSize).empty();
}

std::vector<std::vector<float>> processFor (PluginInstance& instance, double sampleRate, double seconds, const InputSignal& input)
{
    // Rounded down to whole blocks: one second at 48000 is 93 blocks, 47616 frames. Less than a
    // block gives none.
    const long length = (long) (seconds * sampleRate) / blockSize * blockSize;
    StereoSignal in, out;
    for (int c = 0; c < 2; ++c)
    {
        in.channels[c].resize ((size_t) length);
        for (long i = 0; i < length; ++i)
            in.channels[c][(size_t) i] = input (c, i);
    }
    processBlocks (*instance.processor.get(), in, out, blockSize);
    return { std::move (out.channels[0]), std::move (out.channels[1]) };
}

bool flushParameters (PluginInstance& instance, ParameterChanges& changes)
{
    // Zeroed data means no samples and no buses, so only the parameter changes reach the
    // processor.
    ProcessData data {};
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.inputParameterChanges = &changes;
    return instance.processor->process (data) == kResultOk;
}

std::vector<char> saveState (PluginInstance& instance)
{
    MemoryStream stream;
    if (instance.component->getState (&stream) != kResultOk)
        return {};
    std::vector<char> bytes (stream.size());
    // Writing left the position at the end, so a read without this would find nothing.
    stream.rewind();
    int32 read = 0;
    stream.read (bytes.data(), (int32) bytes.size(), &read);
    return bytes;
}

bool restoreState (PluginInstance& instance, const std::vector<char>& state)
{
    MemoryStream stream;
    stream.write (const_cast<char*> (state.data()), (int32) state.size(), nullptr);
    stream.rewind();
    if (instance.component->setState (&stream) != kResultOk)
        return false;
    // A host hands the component's state to the controller after loading it.
    stream.rewind();
    // The result is not looked at: true means that the component took the state.
    instance.controller->setComponentState (&stream);
    return true;
}
