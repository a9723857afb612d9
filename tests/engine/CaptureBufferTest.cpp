#include "engine/DRCaptureBuffer.h"

#include <gtest/gtest.h>

namespace
{
class CaptureBuffer : public ::testing::Test
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int length = 48000;

    void SetUp() override { capture.prepare (sampleRate, 512); }

    // A block whose left channel is 1 and right channel 0.5 at every frame.
    static juce::AudioBuffer<float> constantBlock (int numSamples)
    {
        // The channels differ so that a swap or a mix of the two shows up; expectRecorded expects
        // the same half on the right.
        juce::AudioBuffer<float> block (2, numSamples);
        juce::FloatVectorOperations::fill (block.getWritePointer (0), 1.0f, numSamples);
        juce::FloatVectorOperations::fill (block.getWritePointer (1), 0.5f, numSamples);
        return block;
    }

    void setFreeze (bool on)
    {
        // The flag comes first, since the call after it takes no argument and has to find the new
        // state there.
        capture.frozen = on;
        capture.applyFreezeSetPoint();
    }

    void writeBlocks (int count, int numSamples)
    {
        const auto block = constantBlock (numSamples);
        for (int b = 0; b < count; ++b)
            capture.write (block);
    }

    // Fills the whole recording with a marker so that what a write leaves alone can be told apart.
    void markRecording (float marker = 9.0f)
    {
        // The marker of 9 is far above the full scale of 1 that the test signals keep to, so it
        // cannot be mistaken for recorded sound.
        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::fill (capture.buffer.getWritePointer (channel), marker, length);
    }

    void expectRecorded (int index, float gain)
    {
        // A failed ASSERT leaves only this helper, so a loop in the calling test carries on with
        // the next index.
        ASSERT_NEAR (capture.buffer.getSample (0, index), gain, 1.0e-5f) << "index " << index;
        ASSERT_NEAR (capture.buffer.getSample (1, index), 0.5f * gain, 1.0e-5f) << "index " << index;
    }

    DRCaptureBuffer capture;
};
} // namespace

TEST_F (CaptureBuffer, ABlockCrossingTheEndContinuesAtTheStart)
{
    // Every frame different, and within full scale so that it is recorded unchanged.
    const auto frame = [] (int i) { return (float) (i + 1) / 1024.0f; };
    juce::AudioBuffer<float> block (2, 512);
    for (int i = 0; i < 512; ++i)
    {
        block.setSample (0, i, frame (i));
        block.setSample (1, i, -frame (i));
    }
    markRecording();
    capture.writePosition = length - 100;

    capture.write (block);

    for (int i = 0; i < 512; ++i)
    {
        // Frame 99 lands on the last index, 47999, frame 100 on index 0 and frame 511 on 411,
        // which leaves the write position at 412.
        const int index = (length - 100 + i) % length;
        ASSERT_EQ (capture.buffer.getSample (0, index), frame (i)) << i;
        ASSERT_EQ (capture.buffer.getSample (1, index), -frame (i)) << i;
    }
    EXPECT_EQ (capture.buffer.getSample (0, 412), 9.0f) << "nothing beyond the block";
    EXPECT_EQ (capture.writePosition, 412);
}

TEST_F (CaptureBuffer, SilenceIsRecordedToo)
{
    markRecording();
    capture.writePosition = 1000;
    juce::AudioBuffer<float> silence (2, 256);
    silence.clear();

    capture.write (silence);

    EXPECT_EQ (capture.writePosition, 1256);
    // Zero here means the marker was overwritten. Skipping silent blocks would leave older sound
    // standing in the recording.
    EXPECT_EQ (capture.buffer.getMagnitude (1000, 256), 0.0f);
}

TEST_F (CaptureBuffer, FreezeFadesOutOverExactly512FramesThenStops)
{
    for (const int blockSize : { 200, 512, 1000 })
    {
        SCOPED_TRACE (blockSize);
        // Unfreezing comes before prepare because a frozen recording is kept. Only a fresh one
        // starts at position 0 and full gain, which the indices below count on.
        setFreeze (false);
        capture.prepare (sampleRate, blockSize);
        markRecording();

        setFreeze (true);
        // Rounded up to whole blocks: 200 needs (512 + 199) / 200 = 3 blocks, so the position is
        // held at 600, while 512 and 1000 need one block each.
        const int blocksWithRamp = (512 + blockSize - 1) / blockSize;
        writeBlocks (blocksWithRamp, blockSize);

        // The k-th frame after the switch is recorded at 1 - k/512; the rest of the block in
        // which the ramp ends is recorded as silence.
        for (int k = 1; k <= 512; ++k)
            expectRecorded (k - 1, 1.0f - (float) k / 512.0f);
        for (int i = 512; i < blocksWithRamp * blockSize; ++i)
            expectRecorded (i, 0.0f);

        const int heldAt = blocksWithRamp * blockSize;
        EXPECT_EQ (capture.writePosition, heldAt);
        EXPECT_FALSE (capture.isRecording());

        writeBlocks (3, blockSize);
        EXPECT_EQ (capture.writePosition, heldAt);
        EXPECT_EQ (capture.buffer.getSample (0, heldAt), 9.0f);
    }
}

// The fades stay in the recording, where grains play them once the write head has moved on,
// those pitched two octaves up in a quarter of their samples: at 192 kHz a fade of 512 frames
// lasted a quarter of what it does at 48 kHz, and its corners came through above 9 kHz (-61.0
// dBFS where 48 kHz gives -69). Both fades last as long at every rate.
TEST_F (CaptureBuffer, FreezeFadesLastAsLongAtEveryRate)
{
    struct RateCase
    {
        double rate;
        int rampFrames;
    };
    for (const auto c : { RateCase { 44100.0, 512 }, RateCase { 48000.0, 512 }, RateCase { 88200.0, 1024 },
                          RateCase { 96000.0, 1024 }, RateCase { 192000.0, 2048 } })
    {
        SCOPED_TRACE (c.rate);
        setFreeze (false);
        capture.prepare (c.rate, 512);
        const int blocks = c.rampFrames / 512;

        setFreeze (true);
        writeBlocks (blocks, 512);
        for (const int k : { 1, c.rampFrames / 2, c.rampFrames - 1, c.rampFrames })
            expectRecorded (k - 1, 1.0f - (float) k / (float) c.rampFrames);
        EXPECT_FALSE (capture.isRecording());

        const int heldAt = capture.writePosition;
        setFreeze (false);
        writeBlocks (blocks, 512);
        for (const int k : { 1, c.rampFrames / 2, c.rampFrames })
            expectRecorded (heldAt + k - 1, (float) k / (float) c.rampFrames);
    }
}

TEST_F (CaptureBuffer, UnfreezingFadesRecordingBackInAtTheHeldPosition)
{
    setFreeze (true);
    writeBlocks (2, 512);
    // The first block holds the whole ramp and the second is not recorded, so the position is 512
    // here. The write after it confirms that it stays there.
    const int heldAt = capture.writePosition;
    writeBlocks (1, 512);
    ASSERT_EQ (capture.writePosition, heldAt);

    setFreeze (false);
    writeBlocks (2, 512);

    for (int k = 1; k <= 512; ++k)
        expectRecorded (heldAt + k - 1, (float) k / 512.0f);
    for (int i = 512; i < 1024; ++i)
        expectRecorded (heldAt + i, 1.0f);
    EXPECT_EQ (capture.writePosition, heldAt + 1024);
}

TEST_F (CaptureBuffer, AFreezeChangeMidRampTurnsRoundFromTheCurrentGain)
{
    setFreeze (true);
    writeBlocks (1, 128); // the gain has fallen to 1 - 128/512 = 0.75
    setFreeze (false);
    // The way back takes the full 512 steps although only 0.25 is left to climb. Index 128 is
    // recorded at 0.75 + 0.25 / 512, about 0.7505, so there is no jump in level.
    writeBlocks (1, 512);

    // A new 512-step ramp from 0.75 back up to 1.
    for (int k = 1; k <= 512; ++k)
        expectRecorded (128 + k - 1, 0.75f + 0.25f * (float) k / 512.0f);
}

TEST_F (CaptureBuffer, OneSecondAtTheNearestWholeSampleRate)
{
    struct LengthCase
    {
        double rate;
        int expectedLength;
    };

    // 44100.4 and 44100.6 fall on either side of a half; 22050.5 is a tie and goes to the even
    // 22050.
    const LengthCase cases[] = { { 44100.0, 44100 }, { 48000.0, 48000 }, { 96000.0, 96000 },
                                 { 44100.4, 44100 }, { 44100.6, 44101 }, { 22050.5, 22050 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        // A position other than 0 makes the reset by prepare visible.
        capture.writePosition = 300;
        capture.prepare (c.rate, 512);

        EXPECT_EQ (capture.buffer.getNumChannels(), 2);
        EXPECT_EQ (capture.buffer.getNumSamples(), c.expectedLength);
        EXPECT_EQ (capture.writePosition, 0);
        // The rate itself is kept unrounded; only the length is a whole number.
        EXPECT_EQ (capture.sampleRate, c.rate);
        EXPECT_EQ (capture.buffer.getMagnitude (0, c.expectedLength), 0.0f);
    }
}

TEST_F (CaptureBuffer, AFrozenRecordingSurvivesAPrepareConvertedToTheNewRate)
{
    struct PrepareCase
    {
        const char* what;
        double rate;
        bool kept;
    };

    const PrepareCase cases[] = {
        { "same rate", 48000.0, true },
        { "a rate that rounds to the same length", 48000.3, true },
        { "another rate", 44100.0, false },
        { "a higher rate", 96000.0, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        setFreeze (false);
        capture.prepare (sampleRate, 512);
        writeBlocks (5, 512);
        setFreeze (true);
        writeBlocks (2, 512);
        // Five blocks at full level end at 2560 and the fade fills one more, so this is 3072.
        const int heldAt = capture.writePosition;
        juce::AudioBuffer<float> before;
        before.makeCopyOf (capture.buffer);

        capture.prepare (c.rate, 512);

        if (c.kept)
        {
            EXPECT_EQ (capture.writePosition, heldAt);
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < length; ++i)
                    ASSERT_EQ (capture.buffer.getSample (channel, i), before.getSample (channel, i)) << i;
        }
        else
        {
            // Converted: one second at the new rate, the recorded stretch at the same moment.
            const double scale = c.rate / sampleRate;
            EXPECT_EQ (capture.buffer.getNumSamples(), juce::roundToInt (c.rate));
            // At 44100 the scale is 0.91875 and 3072 becomes 2822.4, rounded to 2822; at 96000 it
            // becomes 6144.
            EXPECT_EQ (capture.writePosition, juce::roundToInt (heldAt * scale));
            // These frames lie before 2560, in the stretch of full level, clear of the fade where
            // the expected value would not be constant.
            for (const int frame : { 100, 1000, 2000 })
            {
                const int at = juce::roundToInt (frame * scale);
                EXPECT_NEAR (capture.buffer.getSample (0, at), 1.0f, 1.0e-3f) << at;
                EXPECT_NEAR (capture.buffer.getSample (1, at), 0.5f, 1.0e-3f) << at;
            }
            // Frame 20000 is past the held position and was never written, so it must still be
            // silent after the conversion.
            EXPECT_NEAR (capture.buffer.getSample (0, juce::roundToInt (20000 * scale)), 0.0f, 1.0e-3f);
        }

        // Still frozen either way: nothing is recorded until Freeze is switched off.
        const int position = capture.writePosition;
        writeBlocks (2, 512);
        EXPECT_EQ (capture.writePosition, position);
        // A prepare that put the gain back to 1 would let new input overwrite the held sound.
        EXPECT_EQ (capture.recordGain.getCurrentValue(), 0.0f);
    }
}
