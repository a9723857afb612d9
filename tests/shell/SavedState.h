// A processor's state saved and restored as a host does it, for the state tests.
#pragma once

#include "shell/DRProcessor.h"

inline juce::MemoryBlock saved (DRProcessor& p)
{
    juce::MemoryBlock bytes;
    p.getStateInformation (bytes);
    return bytes;
}

inline void restore (DRProcessor& p, const juce::MemoryBlock& state)
{
    p.setStateInformation (state.getData(), (int) state.getSize());
}
