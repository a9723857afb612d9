/*
 * Feeds a mixer inputs that produce constants, so each sum is known in advance, and checks the
 * rendered samples, the input count and the reported silence. The fixture renders part of a marked
 * stereo buffer, then compares both channels inside and outside that part. The right channel
 * carries twice the left, so swapped or copied channels show as well. Each test starts with an
 * empty mixer, while loops within a test empty it between cases.
 */
#include "engine/DRVoiceMixer.h"

#include <gtest/gtest.h>

namespace
{
// Writes or adds a constant (times the channel's number) over whatever region it is asked for.
struct ConstantInput : DRVoiceMixer::Input
{
    explicit ConstantInput (float v)
        : value (v)
    {}

    bool writeBlock (const juce::AudioSourceChannelInfo& info) override
    {
        for (int channel = 0; channel < info.buffer->getNumChannels(); ++channel)
            juce::FloatVectorOperations::fill (info.buffer->getWritePointer (channel, info.startSample),
                                               value * (float) (channel + 1), info.numSamples);
        // False stands for silence. The region has still been filled, with zeros, so nothing stale
        // is left in it.
        return value != 0.0f;
    }

    bool addBlock (const juce::AudioSourceChannelInfo& info) override
    {
        // Adding keeps what the region already holds: over 0.1 left and 0.2 right, an input of 0.2
        // leaves 0.3 and 0.6.
        for (int channel = 0; channel < info.buffer->getNumChannels(); ++channel)
            juce::FloatVectorOperations::add (info.buffer->getWritePointer (channel, info.startSample),
                                              value * (float) (channel + 1), info.numSamples);
        return value != 0.0f;
    }

    float value;
};

class VoiceMixer : public ::testing::Test
{
protected:
    // Renders into the middle of a buffer filled with a marker, returning the whole buffer so
    // that writes outside the region show.
    juce::AudioBuffer<float> renderRegion (int start, int length, int total)
    {
        juce::AudioBuffer<float> out (2, total);
        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::fill (out.getWritePointer (channel), marker, total);
        mixer.render ({ &out, start, length });
        return out;
    }

    static void expectRegion (const juce::AudioBuffer<float>& out, int start, int length, float leftInside)
    {
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < out.getNumSamples(); ++i)
            {
                const bool in = i >= start && i < start + length;
                // The comparison allows a few units in the last place, since sums such as 0.1 +
                // 0.2 + 0.4 are rounded in float. The marker, 9, lies far above the largest sum,
                // 1.4 on the right channel.
                ASSERT_FLOAT_EQ (out.getSample (channel, i), in ? leftInside * (float) (channel + 1) : marker)
                    << "channel " << channel << " sample " << i;
            }
    }

    static constexpr float marker = 9.0f;
    DRVoiceMixer mixer;
    // Every combination of these values has its own sum, so the level tells which inputs were
    // mixed: 0.6 can only be b and c.
    ConstantInput a { 0.1f }, b { 0.2f }, c { 0.4f };
};
} // namespace

TEST_F (VoiceMixer, SumsItsInputsIntoTheRegionOnly)
{
    struct MixCase
    {
        std::vector<ConstantInput*> inputs;
        float sum;
    };

    // With no inputs the expected level is 0, not the marker, so the mixer has to clear the region
    // itself.
    const MixCase cases[] = {
        { {}, 0.0f },
        { { &a }, 0.1f },
        { { &a, &b }, 0.3f },
        { { &a, &b, &c }, 0.7f },
    };

    for (const auto& m : cases)
    {
        SCOPED_TRACE (m.inputs.size());
        mixer.removeAllInputs();
        for (auto* input : m.inputs)
            mixer.addInput (input);

        // Requests of any length, as a resampler makes them.
        for (const int length : { 100, 256, 300 })
        {
            // The longest request ends at sample 340 of 400, which leaves marked samples on both
            // sides to catch stray writes.
            SCOPED_TRACE (length);
            expectRegion (renderRegion (40, length, 400), 40, length, m.sum);
        }
    }
}

TEST_F (VoiceMixer, TakesEachInputOnce)
{
    mixer.addInput (&a);
    mixer.addInput (&b);
    // Taken twice, a would raise the left level from 0.3 to 0.4.
    mixer.addInput (&a);
    mixer.addInput (nullptr);

    EXPECT_EQ (mixer.getNumInputs(), 2);
    expectRegion (renderRegion (0, 64, 64), 0, 64, 0.3f);
}

TEST_F (VoiceMixer, RemovedInputsAreLeftOut)
{
    mixer.addInput (&a);
    mixer.addInput (&b);
    mixer.addInput (&c);

    mixer.removeInput (&a);
    EXPECT_EQ (mixer.getNumInputs(), 2);
    expectRegion (renderRegion (0, 64, 64), 0, 64, 0.6f);

    mixer.removeInput (&a);
    EXPECT_EQ (mixer.getNumInputs(), 2) << "an input that is not one any more is left alone";

    mixer.removeAllInputs();
    EXPECT_EQ (mixer.getNumInputs(), 0);
    expectRegion (renderRegion (10, 20, 64), 10, 20, 0.0f);
}

// A resampler skips its kernels over silence on the mixer's word, so the mixer says its region
// is silent only when every input was, and the region then holds zeros.
TEST_F (VoiceMixer, SaysItRenderedSilenceOnlyWhenEveryInputDid)
{
    ConstantInput silent { 0.0f }, alsoSilent { 0.0f };
    juce::AudioBuffer<float> out (2, 64);

    struct SilenceCase
    {
        std::vector<ConstantInput*> inputs;
        bool sounds;
    };
    const SilenceCase cases[] = {
        { {}, false },
        { { &silent }, false },
        { { &silent, &alsoSilent }, false },
        { { &silent, &a }, true },
        { { &a, &silent }, true },
    };

    for (const auto& s : cases)
    {
        // Emptying the mixer lets the last two cases hold the same pair in opposite orders, so an
        // answer taken from just the first or last input would fail.
        mixer.removeAllInputs();
        for (auto* input : s.inputs)
            mixer.addInput (input);

        out.clear();
        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::fill (out.getWritePointer (channel), marker, 64);

        EXPECT_EQ (mixer.render ({ &out, 0, 64 }), s.sounds) << s.inputs.size() << " inputs";
        if (! s.sounds)
        {
            // The magnitude is the peak over both channels, so zero means no marker survived.
            EXPECT_EQ (out.getMagnitude (0, 64), 0.0f);
        }
    }
}
