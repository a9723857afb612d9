#pragma once

#include <juce_core/juce_core.h>

// The factory bank as VST3 preset files (.vstpreset), the form VST3 hosts list as a plug-in's
// own presets when the files lie in the preset folders of the plug-in's vendor and name.
namespace vst3presets
{
// The processor component's class ID as a preset file's header writes it: 32 hexadecimal
// digits, the same on every platform.
juce::String processorClassId();

// The bytes the VST3 wrapper's IComponent::getState writes for a processor whose own state is
// `processorState`: that state, then the wrapper's trailer (eight zero bytes, its private data
// with the bypass switch off, the private data's size and the trailer's identifier).
juce::MemoryBlock componentState (const juce::MemoryBlock& processorState);

// The component's state for factory program `index`, as a host would save it after choosing
// the program in a fresh instance, less the instance's random seed: a preset sets the sound,
// and two instances that load it still play their own grains, as they do after choosing the
// program from the host's program list.
juce::MemoryBlock factoryProgramState (int index);

// A whole preset file: the header ("VST3", format version 1, the class ID, where the chunk list
// lies), the component's state as the chunk "Comp", and the chunk list. The edit controller
// keeps no state of its own (the component's holds every value), so there is no "Cont" chunk.
juce::MemoryBlock presetFile (const juce::MemoryBlock& componentState);

// The file name for a preset: its name with the characters that cannot stand in a file name
// on any platform replaced by "_", as the VST3 documentation says of preset folders.
juce::String presetFileName (const juce::String& presetName);
} // namespace vst3presets
