#pragma once

#include "AllocationCounter.h"
#include "BufferChecks.h"

#include "shell/DRProcessor.h"

#include <gtest/gtest.h>

#include <vector>

// A parameter value in the parameter's own units (choices by index, switches as 0 or 1).
struct Setting
{
    const char* id;
    float value;
};

// Passes when the audio thread neither allocated nor freed.
::testing::AssertionResult noHeapTraffic (const AllocationCounter::Counts& counts);

// Sets a parameter as an editor gesture does, outside the audio callback and so not counted.
void setFromMessageThread (DRProcessor& processor, const Setting& setting);

// A processor prepared at 48 kHz for 512-sample blocks, warmed up until its grains all play,
// fed with noise. Only what runs inside the audio callback is counted.
class RealtimeFixture : public ::testing::Test
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int preparedBlock = 512;
    static constexpr int longestBlock = 8 * preparedBlock;
    // Enough blocks after a change for grains to start, regroup and release.
    static constexpr int blocksPerChange = 40;

    RealtimeFixture();

    // Plays blocks of the given length, counting inside processBlock only.
    AllocationCounter::Counts process (int numBlocks, int blockLength = preparedBlock);

    // Host automation reaches the set-points on the audio thread, just before the block it
    // belongs to, so the change is counted together with the blocks that follow it.
    AllocationCounter::Counts processAutomated (const std::vector<Setting>& settings, int numBlocks,
                                                int blockLength = preparedBlock);

    // Whether every block so far came out as finite numbers.
    bool outputStayedFinite = true;

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    DRProcessor processor;

private:
    struct Automation
    {
        juce::String id;
        float value;
    };

    AllocationCounter::Counts processOne (int blockLength, const std::vector<Automation>& automation);

    juce::AudioBuffer<float> noise { 2, longestBlock };
    juce::AudioBuffer<float> work { 2, longestBlock };
    juce::MidiBuffer midi;
    int noisePosition = 0;
};
