#include "NativeVst3.h"

#include "Report.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>

#include <dlfcn.h>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
constexpr int blockSize = 512;
}

NativeVst3Module::NativeVst3Module()
{
    const std::string library = std::string (DRISSEL_VST3_BUNDLE) + "/Contents/x86_64-linux/Drissel.so";
    handle = dlopen (library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        return;

    auto moduleEntry = reinterpret_cast<bool (*) (void*)> (dlsym (handle, "ModuleEntry"));
    auto getFactory = reinterpret_cast<IPluginFactory* (PLUGIN_API*) ()> (dlsym (handle, "GetPluginFactory"));
    if (moduleEntry != nullptr && getFactory != nullptr && moduleEntry (handle))
        factory = getFactory();
}

NativeVst3Module::~NativeVst3Module()
{
    if (factory != nullptr)
        factory->release();
    if (handle != nullptr)
    {
        if (auto moduleExit = reinterpret_cast<bool (*)()> (dlsym (handle, "ModuleExit")))
            moduleExit();
        dlclose (handle);
    }
}

std::unique_ptr<PluginInstance> NativeVst3Module::createInstance()
{
    return std::make_unique<PluginInstance> (*factory, host);
}

ParamID parameterId (IEditController& controller, const std::string& title)
{
    for (int32 i = 0; i < controller.getParameterCount(); ++i)
    {
        ParameterInfo info {};
        controller.getParameterInfo (i, info);
        if (narrow (info.title) == title)
            return info.id;
    }
    return kNoParamId;
}

void setParameter (PluginInstance& instance, const std::string& title, double normalised)
{
    instance.controller->setParamNormalized (parameterId (*instance.controller.get(), title), normalised);
}

bool activate (PluginInstance& instance, double sampleRate)
{
    ProcessSetup setup { kRealtime, kSample32, blockSize, sampleRate };
    return instance.processor->setupProcessing (setup) == kResultOk
        && instance.component->activateBus (kAudio, kInput, 0, true) == kResultOk
        && instance.component->activateBus (kAudio, kOutput, 0, true) == kResultOk
        && instance.component->setActive (true) == kResultOk
        && instance.processor->setProcessing (true) == kResultOk;
}

std::vector<std::vector<float>> processFor (PluginInstance& instance, double sampleRate, double seconds, const InputSignal& input)
{
    std::vector<float> in[2] = { std::vector<float> (blockSize), std::vector<float> (blockSize) };
    std::vector<float> out[2] = { std::vector<float> (blockSize), std::vector<float> (blockSize) };
    float* inputs[2] = { in[0].data(), in[1].data() };
    float* outputs[2] = { out[0].data(), out[1].data() };

    AudioBusBuffers inputBus {}, outputBus {};
    inputBus.numChannels = outputBus.numChannels = 2;
    inputBus.channelBuffers32 = inputs;
    outputBus.channelBuffers32 = outputs;

    ProcessData data {};
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numSamples = blockSize;
    data.numInputs = data.numOutputs = 1;
    data.inputs = &inputBus;
    data.outputs = &outputBus;

    std::vector<std::vector<float>> result (2);
    const long blocks = (long) (seconds * sampleRate) / blockSize;
    for (long b = 0; b < blocks; ++b)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                in[c][(size_t) i] = input (c, b * blockSize + i);
        if (instance.processor->process (data) != kResultOk)
            break;
        for (int c = 0; c < 2; ++c)
            result[(size_t) c].insert (result[(size_t) c].end(), out[c].begin(), out[c].end());
    }
    return result;
}

bool flushParameters (PluginInstance& instance, ParameterChanges& changes)
{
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
    instance.controller->setComponentState (&stream);
    return true;
}
