#include "EngineFixture.h"

#include <algorithm>
#include <vector>

namespace
{
class OutputChain : public EngineFixture
{
protected:
    // Records what the next block writes into the capture, for a block of the given input.
    juce::AudioBuffer<float> recordedBy (const juce::AudioBuffer<float>& input)
    {
        const int start = engine.getCapture().writePosition;
        buffer.makeCopyOf (input);
        engine.process (buffer);

        juce::AudioBuffer<float> recorded (2, input.getNumSamples());
        const int length = engine.getCapture().buffer.getNumSamples();
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < input.getNumSamples(); ++i)
                recorded.setSample (channel, i, engine.getCapture().buffer.getSample (channel, (start + i) % length));
        return recorded;
    }

    static float maxDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        float worst = 0.0f;
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < a.getNumSamples(); ++i)
                worst = juce::jmax (worst, std::abs (a.getSample (channel, i) - b.getSample (channel, i)));
        return worst;
    }
};
} // namespace

// The glide counts in scheduling periods, so it takes as long whatever the host's blocks.
TEST_F (OutputChain, FeedbackGlidesToItsNewValueInTenSchedulingPeriods)
{
    constexpr int period = DRGrainEngine::schedulingPeriod;

    for (int block : { 64, 512, 4096 })
    {
        SCOPED_TRACE (block);
        engine.setFeedback (0.5f);
        prepare (48000.0, block);
        EXPECT_EQ (probe.feedbackGain.getCurrentValue(), 0.5f);
        // A change before the first block is taken at once; one while running glides.
        processSineBlocks (juce::jmax (1, period / block));
        EXPECT_EQ (probe.feedbackGain.getCurrentValue(), 0.5f);

        engine.setFeedback (0.0f);
        // The period's pass comes before its first sample: the tenth step is taken as the
        // tenth period begins.
        processSineBlocks (juce::jmax (1, 8 * period / block));
        EXPECT_GT (probe.feedbackGain.getCurrentValue(), 0.0f);
        processSineBlocks (juce::jmax (1, 2 * period / block));
        EXPECT_EQ (probe.feedbackGain.getCurrentValue(), 0.0f);
    }
}

TEST_F (OutputChain, WithoutFeedbackTheCaptureRecordsTheInputAlone)
{
    for (float feedback : { 0.0f, 0.5f })
    {
        SCOPED_TRACE (feedback);
        engine.setFeedback (feedback);
        prepare();
        processSineBlocks (40);

        juce::AudioBuffer<float> input (2, 512);
        fillSine (input, 330.0f);
        const float added = maxDifference (recordedBy (input), input);
        if (feedback == 0.0f)
        {
            EXPECT_EQ (added, 0.0f);
        }
        else
        {
            EXPECT_GT (added, 1.0e-3f);
        }
    }
}

TEST_F (OutputChain, MixZeroGivesTheInputAfterTheGlide)
{
    prepare();
    engine.setMix (0.0f);
    processSineBlocks (20);

    juce::AudioBuffer<float> input (2, 512);
    fillSine (input, 220.0f);
    buffer.makeCopyOf (input);
    engine.process (buffer);
    EXPECT_LT (maxDifference (buffer, input), 1.0e-6f);
}

TEST_F (OutputChain, DefaultsSoundDifferentFromTheInput)
{
    prepare();
    processSineBlocks (100);

    juce::AudioBuffer<float> input (2, 512);
    fillSine (input, 220.0f);
    buffer.makeCopyOf (input);
    engine.process (buffer);
    EXPECT_TRUE (allFinite (buffer));
    EXPECT_GT (peakOf (buffer), 0.05f);
    EXPECT_GT (maxDifference (buffer, input), 0.01f);
}

TEST_F (OutputChain, GrainLevelsFollowThePlayingGrains)
{
    prepare();
    processSineBlocks (120); // fill the whole capture, so that every grain has something to play
    ASSERT_EQ (engine.grainLevels().size(), 64);

    int sounding = 0;
    for (int i = 0; i < 64; ++i)
    {
        const float level = engine.grainLevels().level (i);
        EXPECT_GE (level, 0.0f);
        EXPECT_LE (level, 1.0f);
        sounding += level > 1.0e-4f ? 1 : 0;
    }
    EXPECT_GT (sounding, 32);

    engine.setGrainCount (5);
    processSineBlocks (8);
    EXPECT_EQ (engine.grainLevels().size(), 5);
}

TEST_F (OutputChain, LongBlocksAreProcessedInPreparedPieces)
{
    // Two engines with the same seed: one gets 4096-sample blocks, the other 512-sample ones.
    DRGrainEngine chunked;
    chunked.prepare (48000.0, 512);
    chunked.seedRandom (7);
    prepare (48000.0, 512, 7);

    juce::AudioBuffer<float> longBlock (2, 4096), pieces (2, 4096);
    for (int round = 0; round < 4; ++round)
    {
        fillNoise (longBlock, 0.5f);
        pieces.makeCopyOf (longBlock);
        chunked.process (longBlock);

        for (int start = 0; start < 4096; start += 512)
        {
            juce::AudioBuffer<float> piece (pieces.getArrayOfWritePointers(), 2, start, 512);
            engine.process (piece);
        }
        ASSERT_EQ (maxDifference (longBlock, pieces), 0.0f) << round;
    }
    EXPECT_GT (peakOf (longBlock), 0.0f);
}

TEST_F (OutputChain, EmptyBlocksChangeNothing)
{
    prepare();
    processSineBlocks (4);
    const int position = engine.getCapture().writePosition;
    const auto voices = probe.activeVoices.size();

    juce::AudioBuffer<float> empty (2, 0);
    for (int i = 0; i < 10; ++i)
        engine.process (empty);

    EXPECT_EQ (engine.getCapture().writePosition, position);
    EXPECT_EQ (probe.activeVoices.size(), voices);
    processSineBlocks (2);
    EXPECT_TRUE (allFinite (buffer));
}

TEST_F (OutputChain, RecordingIsUntouchedUpToFullScaleAndBoundedAbove)
{
    prepare();
    engine.setFeedback (0.0f);
    processSineBlocks (40);

    juce::AudioBuffer<float> input (2, 512);
    for (int i = 0; i < 512; ++i)
    {
        const float ramp = -3.0f + 6.0f * (float) i / 511.0f;
        input.setSample (0, i, ramp);
        input.setSample (1, i, -ramp);
    }
    const auto recorded = recordedBy (input);

    float previous = -10.0f;
    for (int i = 0; i < 512; ++i)
    {
        const float in = input.getSample (0, i), out = recorded.getSample (0, i);
        if (std::abs (in) <= 1.0f)
        {
            EXPECT_EQ (out, in);
        }
        EXPECT_LT (std::abs (out), 2.0f);
        EXPECT_GT (out, previous); // still rising: bent, never folded back
        EXPECT_EQ (recorded.getSample (1, i), -out);
        previous = out;
    }
}

TEST_F (OutputChain, FeedbackScalesTheGrainsByShapeAndGrainCount)
{
    // Each window shape has its make-up factor, so that a grain sounds about as loud as the
    // audio it plays; the grain sum goes on scaled by it over the root of the grain count, and the
    // capture records "Feedback" times that. With a silent input the capture records only the
    // fed-back grains.
    const struct { int shape; float factor; } shapes[] = { { 0, 1.2f }, { 1, 3.84f }, { 2, 1.8f }, { 3, 2.22f } };
    for (const auto& c : shapes)
    {
        SCOPED_TRACE (c.shape);
        engine.setGrainCount (16);
        engine.setFeedback (0.5f);
        engine.setShape (windowShape (c.shape));
        prepare();
        processSineBlocks (40);
        ASSERT_EQ (probe.activeVoices.size(), 16u);
        while (! probe.releasingVoices.empty()) // a renewal's fades would move the scale
            processSineBlocks (1);

        juce::AudioBuffer<float> silence (2, 512);
        silence.clear();
        for (int channel = 0; channel < 2; ++channel)
            silence.setSample (channel, 0, 0.0f); // a real, not just marked-clear, silent block
        const auto recorded = recordedBy (silence);

        EXPECT_FLOAT_EQ (probe.grainScale, c.factor / 4.0f);
        EXPECT_FLOAT_EQ (probe.feedbackScale, 0.5f * c.factor / 4.0f);
        ASSERT_GT (probe.filteredBuffer.getMagnitude (0, 512), 0.01f);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 512; ++i)
                ASSERT_NEAR (recorded.getSample (channel, i), 0.5f * probe.filteredBuffer.getSample (channel, i),
                             1.0e-6f)
                    << "channel " << channel << ", sample " << i;
    }
}

// A grain takes a new shape only at its next loop boundary, up to a loop's length after the
// change. Until then it keeps its old shape's make-up, so the sum gets neither louder nor softer
// while the grains change one by one (from the smoothed triangle to "no attack", a make-up
// that ran ahead would play the old windows 6.6 dB too loud).
TEST_F (OutputChain, ChangingShapeKeepsTheLevelWhileTheGrainsChangeOneByOne)
{
    const struct
    {
        int from, to;
    } changes[] = { { 2, 1 }, { 1, 2 }, { 0, 3 } };
    for (const auto& change : changes)
    {
        SCOPED_TRACE (testing::Message() << "shape " << change.from << " to " << change.to);
        engine.setGrainCount (64);
        engine.setGrainSizeMs (1000.0f);
        engine.setFeedback (0.0f);
        engine.setSpace (0.0f);
        engine.setMix (1.0f);
        engine.setShape (windowShape (change.from));
        prepare();

        // Mean power of the output over each run of ten blocks, in dB.
        const auto levels = [this] (int windows)
        {
            std::vector<double> decibels;
            for (int w = 0; w < windows; ++w)
            {
                double power = 0.0;
                for (int b = 0; b < 10; ++b)
                {
                    fillNoise (buffer, 0.25f);
                    engine.process (buffer);
                    for (int channel = 0; channel < 2; ++channel)
                        for (int i = 0; i < blockSize; ++i)
                            power += juce::square ((double) buffer.getSample (channel, i));
                }
                decibels.push_back (10.0 * std::log10 (power / (20.0 * blockSize) + 1.0e-20));
            }
            return decibels;
        };
        const auto mean = [] (const std::vector<double>& values)
        {
            double sum = 0.0;
            for (const double v : values)
                sum += v;
            return sum / (double) values.size();
        };

        levels (15); // the capture fills and the grains settle
        const double before = mean (levels (10));
        engine.setShape (windowShape (change.to));
        const auto changing = levels (12); // 1.3 s: every loop has come round
        const double after = mean (levels (10));

        const auto [quietest, loudest] = std::minmax_element (changing.begin(), changing.end());
        // A grain that takes a shape with a slow attack starts its pass quietly where it would
        // have been loudest: a dip of a few dB for part of a loop belongs to the windows. Make-ups
        // that ran ahead of the grains were 7 to 9 dB off here.
        EXPECT_LT (*loudest, std::max (before, after) + 3.0) << "before " << before << " dB, after " << after << " dB";
        EXPECT_GT (*quietest, std::min (before, after) - 6.0) << "before " << before << " dB, after " << after << " dB";
    }
}
