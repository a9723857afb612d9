#include "RealtimeFixture.h"

#include <algorithm>

namespace
{
// Hosts send any length up to the prepared one, and odd lengths find chunking and wrap-around faults.
std::vector<int> blockLengths()
{
    std::vector<int> lengths { 1, 2, 511, 512 };
    for (int length = 3; length < 511; length += 23)
        lengths.push_back (length);
    std::sort (lengths.begin(), lengths.end());
    return lengths;
}

using BlockLength = RealtimeFixture;
} // namespace

TEST_F (BlockLength, EveryLengthUpToThePreparedOneLeavesTheHeapAlone)
{
    for (const int length : blockLengths())
    {
        SCOPED_TRACE ("block length " + std::to_string (length));
        // At least a sixth of a second per length, so grains renew within short blocks too.
        const int numBlocks = std::max (blocksPerChange, 8192 / length);
        EXPECT_TRUE (noHeapTraffic (process (numBlocks, length)));
    }

    EXPECT_TRUE (outputStayedFinite);
}

TEST_F (BlockLength, EmptyBlocksLeaveTheHeapAlone)
{
    EXPECT_TRUE (noHeapTraffic (process (blocksPerChange, 0)));
    EXPECT_TRUE (noHeapTraffic (processAutomated ({ { "Grain Count", 10.0f } }, blocksPerChange, 0)));

    // And the processor carries on as before.
    EXPECT_TRUE (noHeapTraffic (process (blocksPerChange)));
    EXPECT_TRUE (outputStayedFinite);
}

TEST_F (BlockLength, BlocksLongerThanPreparedLeaveTheHeapAlone)
{
    for (const int length : { preparedBlock + 1, 2 * preparedBlock - 1, longestBlock })
    {
        SCOPED_TRACE ("block length " + std::to_string (length));
        EXPECT_TRUE (noHeapTraffic (process (blocksPerChange, length)));
    }

    EXPECT_TRUE (noHeapTraffic (processAutomated ({ { "Size", 30.0f }, { "Pitch Rand", 1.0f } }, blocksPerChange,
                                                  longestBlock)));
    EXPECT_TRUE (outputStayedFinite);
}

// Without grains the engine has no random choices left, so one long block must come out exactly as
// the same audio cut into prepared-size blocks. This shows that every part of the long block is
// processed, once, in order.
TEST (LongBlock, SoundsLikeTheSameAudioInPreparedSizeBlocks)
{
    constexpr int prepared = 512;
    constexpr int length = 8 * prepared + 100;
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    juce::AudioBuffer<float> input (2, length);
    juce::Random random (99);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < length; ++i)
            input.setSample (channel, i, random.nextFloat() - 0.5f);

    auto render = [&] (int blockLength)
    {
        DRProcessor processor;
        setFromMessageThread (processor, { "Grain Count", 0.0f });
        processor.prepareToPlay (48000.0, prepared);

        juce::AudioBuffer<float> output (input);
        juce::MidiBuffer midi;
        for (int start = 0; start < length; start += blockLength)
        {
            juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), 2, start,
                                            std::min (blockLength, length - start));
            processor.processBlock (block, midi);
        }
        return output;
    };

    const auto whole = render (length);
    const auto pieces = render (prepared);

    ASSERT_TRUE (allFinite (whole));
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < length; ++i)
            ASSERT_EQ (whole.getSample (channel, i), pieces.getSample (channel, i))
                << "channel " << channel << ", sample " << i;
}
