#include "shell/DRProcessor.h"
#include "shell/ParameterIDs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <iterator>
#include <thread>

// Editor gestures, host automation and the grain display all reach the engine from other threads
// while it processes. This runs them at once; under the ThreadSanitizer build any unsynchronised
// access among them is reported and fails the run.

namespace
{
const juce::String& parameterID (int index)
{
    return ParameterIDs::all[(size_t) index % ParameterIDs::all.size()]->toString();
}

// A walk over every parameter's whole range that never repeats a value soon.
float normalisedValue (int step)
{
    const double golden = 0.6180339887498949;
    return (float) std::fmod (step * golden, 1.0);
}

// What the grain display does every 25 ms, only much more often.
struct FeedReader
{
    void run (const DRGrainLevelFeed& feed, const std::atomic<bool>& stop)
    {
        while (! stop.load())
        {
            const int count = feed.size();
            if (count < 0 || count > 64)
                ++badCounts;

            for (int i = 0; i < juce::jlimit (0, 64, count); ++i)
            {
                const float level = feed.level (i);
                if (! std::isfinite (level) || level < 0.0f)
                    ++badLevels;
            }

            ++reads;
            std::this_thread::sleep_for (std::chrono::microseconds (50));
        }
    }

    int reads = 0;
    int badCounts = 0;
    int badLevels = 0;
};
} // namespace

TEST (SetPointThreading, BlocksRunWhileEditorAutomationAndDisplayReachTheEngine)
{
    constexpr int numBlocks = 300;
    constexpr int blockSize = 512;

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    DRProcessor processor;
    processor.prepareToPlay (48000.0, blockSize);

    std::atomic<bool> audioDone { false };
    std::atomic<bool> outputFinite { true };

    // The host's audio thread: blocks of noise, with automation of its own every few blocks.
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;
        juce::Random noise (7);

        for (int b = 0; b < numBlocks; ++b)
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    block.setSample (channel, i, noise.nextFloat() - 0.5f);

            if (b % 3 == 0)
            {
                const auto& id = parameterID (b);
                auto* parameter = processor.parameters.getParameter (id);
                processor.parameterChanged (id, parameter->convertFrom0to1 (normalisedValue (b)));
            }

            processor.processBlock (block, midi);

            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    if (! std::isfinite (block.getSample (channel, i)))
                        outputFinite = false;
        }
        audioDone = true;
    });

    // The grain display's timer.
    FeedReader reader;
    std::thread display ([&] { reader.run (processor.engine->grainLevels(), audioDone); });

    // This thread plays the message thread: editor gestures through the parameter tree, and
    // straight set-point writes as a host's automation thread would make them.
    int edits = 0;
    for (int step = 0; ! audioDone.load(); ++step)
    {
        auto* parameter = processor.parameters.getParameter (parameterID (step));
        const float value = normalisedValue (step + 1);

        if (step % 2 == 0)
            parameter->setValueNotifyingHost (value);
        else
            processor.parameterChanged (parameter->paramID, parameter->convertFrom0to1 (value));

        ++edits;
        std::this_thread::sleep_for (std::chrono::microseconds (100));
    }

    audio.join();
    display.join();

    EXPECT_TRUE (outputFinite.load());
    EXPECT_GT (edits, 0);
    EXPECT_GT (reader.reads, 0);
    EXPECT_EQ (reader.badCounts, 0);
    EXPECT_EQ (reader.badLevels, 0);
}
