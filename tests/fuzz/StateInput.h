#pragma once

#include "CallTimes.h"
#include "shell/DRProcessor.h"

#include <cstddef>
#include <cstdint>

// Hands arbitrary bytes to a prepared processor as a saved state, processes a block, and says
// what broke, if anything: the plug-in must keep working whatever a project file holds.
class StateInput
{
public:
    StateInput();

    // Empty when the plug-in is still sound; otherwise what is wrong.
    juce::String apply (const std::uint8_t* data, std::size_t size);

    DRProcessor& getProcessor() { return processor; }

    // How many states setStateInformation took, and the slowest.
    CallTimes restores;

private:
    juce::ScopedJuceInitialiser_GUI juce;
    DRProcessor processor;
    juce::AudioBuffer<float> block { 2, 512 };
    juce::Random signal { 1 };
};
