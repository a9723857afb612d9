#include "RealtimeFixture.h"

#include <string>

namespace
{
// Counts the heap traffic of the given number of noise blocks, from the very first one.
AllocationCounter::Counts countBlocks (DRProcessor& processor, int numBlocks, int blockLength, juce::Random& noise)
{
    juce::AudioBuffer<float> buffer (2, blockLength);
    juce::MidiBuffer midi;
    AllocationCounter::Counts counts;
    for (int b = 0; b < numBlocks; ++b)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockLength; ++i)
                buffer.setSample (c, i, 0.5f * (2.0f * noise.nextFloat() - 1.0f));
        AllocationCounter::arm();
        processor.processBlock (buffer, midi);
        counts += AllocationCounter::disarm();
    }
    return counts;
}
} // namespace

// A host may send audio as soon as it has prepared a fresh instance, at any rate and block
// length, and prepare it again for others between runs, as pluginval does: no block, the very
// first included, touches the heap.
TEST (FirstBlocks, FromAFreshInstanceAndAfterEveryPrepareLeaveTheHeapAlone)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    juce::Random noise (4);
    const double rates[] = { 44100.0, 48000.0, 96000.0, 192000.0 };
    const int lengths[] = { 64, 128, 256, 512, 1024, 1, 4096 };

    for (const double rate : rates)
        for (const int length : lengths)
        {
            SCOPED_TRACE (std::to_string (rate) + " Hz, " + std::to_string (length) + "-sample blocks");
            DRProcessor fresh;
            fresh.prepareToPlay (rate, length);
            EXPECT_TRUE (noHeapTraffic (countBlocks (fresh, juce::jmax (20, (int) rate / length), length, noise)));
        }

    DRProcessor reused;
    for (const double rate : rates)
        for (const int length : lengths)
        {
            SCOPED_TRACE (std::to_string (rate) + " Hz, " + std::to_string (length) + "-sample blocks, prepared again");
            reused.releaseResources();
            reused.prepareToPlay (rate, length);
            EXPECT_TRUE (noHeapTraffic (countBlocks (reused, juce::jmax (20, (int) rate / length), length, noise)));
        }
}
