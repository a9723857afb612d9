/*
 * Feeds noise through the processor block by block and adds up the heap traffic of the audio
 * callback. process() and processAutomated() both go through processOne(), which prepares the
 * input, arms the counter around the processor calls alone, and checks the output after disarming.
 * The read position in the noise and the finite-output flag carry over from one call to the next.
 */
#include "RealtimeFixture.h"
#include "shell/DRParameterValues.h"

::testing::AssertionResult noHeapTraffic (const AllocationCounter::Counts& counts)
{
    if (counts.allocations == 0 && counts.deallocations == 0)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << counts.allocations << " allocation(s) and " << counts.deallocations
                                         << " free(s) on the audio thread";
}

void setFromMessageThread (DRProcessor& processor, const Setting& setting)
{
    // An unknown ID fails the test here and leaves only this function, so the caller carries on
    // with nothing set.
    auto* parameter = processor.parameters.getParameter (setting.id);
    ASSERT_NE (parameter, nullptr) << setting.id;
    setPlainValue (*parameter, setting.value);
}

RealtimeFixture::RealtimeFixture()
{
    // The fixed seed gives the same noise, between -0.5 and 0.5, in every run.
    juce::Random random (1234);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < longestBlock; ++i)
            noise.setSample (channel, i, 0.5f * (random.nextFloat() * 2.0f - 1.0f));

    processor.prepareToPlay (sampleRate, preparedBlock);

    // Two seconds, so the capture is full and every grain is playing before anything is counted.
    process (juce::roundToInt (2.0 * sampleRate / preparedBlock));
}

AllocationCounter::Counts RealtimeFixture::process (int numBlocks, int blockLength)
{
    AllocationCounter::Counts total;
    for (int i = 0; i < numBlocks; ++i)
        total += processOne (blockLength, {});

    return total;
}

AllocationCounter::Counts RealtimeFixture::processAutomated (const std::vector<Setting>& settings, int numBlocks,
                                                             int blockLength)
{
    // The host's parameter ID strings exist before the callback; making them is not the engine's cost.
    std::vector<Automation> automation;
    for (const auto& setting : settings)
        automation.push_back ({ setting.id, setting.value });

    // The settings go in with the first block only: for 40 blocks, one carries the changes and 39
    // follow. At least one block is played, even if numBlocks is 0.
    auto total = processOne (blockLength, automation);
    total += process (numBlocks - 1, blockLength);
    return total;
}

AllocationCounter::Counts RealtimeFixture::processOne (int blockLength, const std::vector<Automation>& automation)
{
    // Fresh input every block, cut from a loop of noise, prepared before counting starts.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockLength; ++i)
            work.setSample (channel, i, noise.getSample (channel, (noisePosition + i) % longestBlock));
    // Wraps at the end of the loop: with 4096 samples of noise, position 4000 plus a block of 512
    // continues at 416.
    noisePosition = (noisePosition + blockLength) % longestBlock;

    // Refers to the samples in work without copying them, so blockLength must not exceed
    // longestBlock. The processor writes its output over the input here.
    juce::AudioBuffer<float> block (work.getArrayOfWritePointers(), 2, blockLength);

    AllocationCounter::arm();
    for (const auto& change : automation)
        processor.parameterChanged (change.id, change.value);
    processor.processBlock (block, midi);
    const auto counts = AllocationCounter::disarm();

    // Once false, the flag stays false, so a single check at the end of a test covers all earlier
    // blocks.
    outputStayedFinite = outputStayedFinite && allFinite (block);
    return counts;
}
