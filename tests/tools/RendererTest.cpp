/*
 * Runs render::render on signals simple enough that each output sample can be worked out by hand.
 * A source plays a ramp, the probe processor adds its offset to it, and a callback receives the
 * finished blocks and can stop the render by returning false. The plan gives the played samples,
 * the tail samples, the block size and the timed changes, in that order. The probe keeps adding to
 * its list of block sizes, so each case starts with a new one.
 */
#include "Renderer.h"

#include <gtest/gtest.h>

namespace
{
// Adds its "Offset" parameter to every sample and records the block sizes it was given, so a
// render shows where each change landed and how the blocks were cut.
class ProbeProcessor : public juce::AudioProcessor
{
public:
    ProbeProcessor()
        : juce::AudioProcessor (BusesProperties()
                                    .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                    .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    {
        // The processor owns the parameter; offset is a plain pointer that is good for as long as
        // the processor lives. The default of 0 lets the input through unchanged when there are no
        // changes.
        addParameter (offset = new juce::AudioParameterFloat (juce::ParameterID { "Offset", 1 }, "Offset", 0.0f, 10.0f, 0.0f));
    }

    void prepareToPlay (double rate, int maximumBlockSize) override
    {
        preparedRate = rate;
        preparedBlockSize = maximumBlockSize;
    }

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        // A block sees one offset throughout, as nothing changes it during the loop. A change can
        // therefore land on its exact sample only if the renderer starts a new block there.
        blockSizes.push_back (buffer.getNumSamples());
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.addSample (channel, i, offset->get());
    }

    void releaseResources() override {}
    const juce::String getName() const override { return "Probe"; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    juce::AudioParameterFloat* offset = nullptr;
    double preparedRate = 0.0;
    int preparedBlockSize = 0;
    std::vector<int> blockSizes;
};

// The input: a ramp on the left, its negative on the right, so every sample says where it came from.
juce::AudioBuffer<float> ramp (int length)
{
    // Sample 250 reads 0.25 on the left and -0.25 on the right, so a shifted sample or swapped
    // channels show up.
    juce::AudioBuffer<float> buffer (2, length);
    for (int i = 0; i < length; ++i)
    {
        buffer.setSample (0, i, (float) i * 1.0e-3f);
        buffer.setSample (1, i, (float) i * -1.0e-3f);
    }
    return buffer;
}

struct Rendered
{
    juce::AudioBuffer<float> output { 2, 0 };
    bool ok = false;
};

Rendered renderThrough (ProbeProcessor& processor, int inputLength, const render::RenderPlan& plan)
{
    // At a rate of 1000 each sample lasts one millisecond. The source is held here because render
    // only borrows it.
    auto source = render::makeBufferSource (ramp (inputLength), 1000.0);
    Rendered result;
    result.ok = render::render (processor, *source, plan, [&result] (const juce::AudioBuffer<float>& block, int n)
    {
        // The old length is where the new block goes, so it is read before the buffer grows. The
        // true in setSize keeps what has been collected so far, and n says how many samples of the
        // block to take.
        const int start = result.output.getNumSamples();
        result.output.setSize (2, start + n, true);
        for (int channel = 0; channel < 2; ++channel)
            result.output.copyFrom (channel, start, block, channel, 0, n);
        return true;
    });
    return result;
}

// Takes the value in the parameter's units and stores it normalised: 5 in the range 0 to 10
// becomes 0.5. The last member, the note, stays empty.
render::TimedAssignment offsetAt (ProbeProcessor& processor, juce::int64 sample, float value)
{
    return { sample, { processor.offset, processor.offset->convertTo0to1 (value), {} } };
}
} // namespace

TEST (Renderer, PlaysTheInputThenTheTailInBlocksNoLargerThanAsked)
{
    struct Case
    {
        int inputLength;
        juce::int64 playedSamples, tailSamples;
        int blockSize;
    };
    // The second case has no tail. The third plays 600 of 1000 samples, so its tail must be silent
    // although the source has more to give. The fourth is 60 samples in all, shorter than one
    // block of 512.
    const Case cases[] = { { 1000, 1000, 300, 128 }, { 1000, 1000, 0, 1000 }, { 1000, 600, 250, 7 }, { 50, 50, 10, 512 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.blockSize);
        ProbeProcessor processor;
        const auto result = renderThrough (processor, c.inputLength, { c.playedSamples, c.tailSamples, c.blockSize, {} });

        ASSERT_TRUE (result.ok);
        EXPECT_EQ (processor.preparedRate, 1000.0);
        // The processor is prepared for the size asked for, even when the whole render is shorter.
        EXPECT_EQ (processor.preparedBlockSize, c.blockSize);
        ASSERT_EQ (result.output.getNumSamples(), c.playedSamples + c.tailSamples);
        for (int size : processor.blockSizes)
            EXPECT_LE (size, c.blockSize);

        for (int i = 0; i < result.output.getNumSamples(); ++i)
        {
            // No changes are given, so the offset stays 0: the ramp comes out as it went in, then
            // silence.
            const float expected = i < c.playedSamples ? (float) i * 1.0e-3f : 0.0f;
            ASSERT_FLOAT_EQ (result.output.getSample (0, i), expected) << i;
            ASSERT_FLOAT_EQ (result.output.getSample (1, i), -expected) << i;
        }
    }
}

TEST (Renderer, EveryChangeLandsOnItsOwnSampleWhateverTheBlockSize)
{
    // 4096 is longer than the whole render of 1200 samples, so every cut inside it comes from a
    // change. With 64, sample 250 falls inside the block from 192 to 255; with 100, 700 and 1100
    // are block edges anyway but 250 is not.
    for (int blockSize : { 1, 64, 100, 512, 4096 })
    {
        SCOPED_TRACE (blockSize);
        ProbeProcessor processor;
        // Given out of order, two at one time (the later given wins), one at the very start.
        const std::vector<render::TimedAssignment> changes = {
            offsetAt (processor, 700, 3.0f), offsetAt (processor, 250, 1.0f), offsetAt (processor, 0, 5.0f),
            offsetAt (processor, 700, 4.0f), offsetAt (processor, 1100, 2.0f),
        };
        const auto result = renderThrough (processor, 1000, { 1000, 200, blockSize, changes });
        ASSERT_TRUE (result.ok);

        for (int i = 0; i < result.output.getNumSamples(); ++i)
        {
            // Sample 249 still has 5 and sample 250 has 1. From 700 it is 4, not 3, as the later
            // of the two given wins. The change at 1100 lies in the tail, after the input has
            // ended, and still counts.
            const float offset = i < 250 ? 5.0f : i < 700 ? 1.0f : i < 1100 ? 4.0f : 2.0f;
            const float input = i < 1000 ? (float) i * 1.0e-3f : 0.0f;
            ASSERT_NEAR (result.output.getSample (0, i), offset + input, 1.0e-5f) << i;
        }
    }
}

TEST (Renderer, StopsWhenTheOutputFails)
{
    ProbeProcessor processor;
    auto source = render::makeBufferSource (ramp (1000), 1000.0);
    int blocksWritten = 0;
    // The third call returns false, as 3 < 3 does not hold. The full render would take at least
    // ten blocks of 100, so a count of exactly 3 shows that nothing was written after the failure.
    const bool ok = render::render (processor, *source, { 1000, 0, 100, {} },
                                    [&] (const juce::AudioBuffer<float>&, int) { return ++blocksWritten < 3; });
    EXPECT_FALSE (ok);
    EXPECT_EQ (blocksWritten, 3);
}

TEST (Renderer, ReportsProgressRisingToTheWhole)
{
    ProbeProcessor processor;
    auto source = render::makeBufferSource (ramp (1000), 1000.0);
    std::vector<double> shares;
    ASSERT_TRUE (render::render (processor, *source, { 1000, 500, 128, {} },
                                 [] (const juce::AudioBuffer<float>&, int) { return true; },
                                 [&] (double share) { shares.push_back (share); }));

    // An empty list would pass the sorted check, and back() on it is undefined, so this has to
    // come first. Equal neighbours count as sorted, so a share may repeat but not fall.
    ASSERT_FALSE (shares.empty());
    EXPECT_TRUE (std::is_sorted (shares.begin(), shares.end()));
    EXPECT_DOUBLE_EQ (shares.back(), 1.0);
}
