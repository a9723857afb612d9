// The built VST3 bundle loaded through the raw VST3 interfaces, as a Linux host does it
// (ModuleEntry, GetPluginFactory), with helpers to drive one instance: parameters by title,
// audio blocks, and the component's saved state.
#pragma once

#include "HostObjects.h"
#include "HostParameters.h"
#include "PluginInstance.h"
#include "PluginModule.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class NativeVst3Module
{
public:
    bool isLoaded() const { return module.isLoaded(); }
    std::unique_ptr<PluginInstance> createInstance();

private:
    PluginModule module { DRISSEL_VST3_BUNDLE };
    HostApplication host;
};

// Sets a parameter as a host's generic editor does, through the controller.
void setParameter (PluginInstance& instance, const std::string& title, double normalised);

// Switches the buses on, sets up processing at this rate and activates, as a host does
// before it sends audio.
bool activate (PluginInstance& instance, double sampleRate);

// Processes whole blocks for the given time; the input frame i of channel c is input (c, i),
// counted from the first block of this call. Returns the output, channel by channel.
using InputSignal = std::function<float (int channel, long frame)>;
std::vector<std::vector<float>> processFor (PluginInstance& instance, double sampleRate, double seconds, const InputSignal& input);

// Sends these changes with an empty block, as a host flushes parameters without audio: they
// reach the processor the way automation does, on the audio side.
bool flushParameters (PluginInstance& instance, ParameterChanges& changes);

std::vector<char> saveState (PluginInstance& instance);
bool restoreState (PluginInstance& instance, const std::vector<char>& state);
