#include "engine/DRVoiceMixer.h"

#include <gtest/gtest.h>

namespace
{
// Writes a constant into whatever region it is asked for, and remembers how it was prepared.
struct ConstantSource : juce::AudioSource
{
    explicit ConstantSource (float v) : value (v) {}

    void prepareToPlay (int blockSize, double rate) override
    {
        ++prepareCalls;
        preparedBlockSize = blockSize;
        preparedRate = rate;
    }

    void releaseResources() override { ++releaseCalls; }

    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override
    {
        for (int channel = 0; channel < info.buffer->getNumChannels(); ++channel)
            juce::FloatVectorOperations::fill (info.buffer->getWritePointer (channel, info.startSample),
                                               value * (float) (channel + 1), info.numSamples);
    }

    float value;
    int prepareCalls = 0, releaseCalls = 0, preparedBlockSize = 0;
    double preparedRate = 0.0;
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
        mixer.getNextAudioBlock ({ &out, start, length });
        return out;
    }

    static void expectRegion (const juce::AudioBuffer<float>& out, int start, int length, float leftInside)
    {
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < out.getNumSamples(); ++i)
            {
                const bool in = i >= start && i < start + length;
                ASSERT_FLOAT_EQ (out.getSample (channel, i), in ? leftInside * (float) (channel + 1) : marker)
                    << "channel " << channel << " sample " << i;
            }
    }

    static constexpr float marker = 9.0f;
    DRVoiceMixer mixer;
    ConstantSource a { 0.1f }, b { 0.2f }, c { 0.4f };
};
} // namespace

TEST_F (VoiceMixer, SumsItsInputsIntoTheRegionOnly)
{
    struct MixCase
    {
        std::vector<ConstantSource*> inputs;
        float sum;
    };

    const MixCase cases[] = {
        { {}, 0.0f },
        { { &a }, 0.1f },
        { { &a, &b }, 0.3f },
        { { &a, &b, &c }, 0.7f },
    };

    mixer.prepareToPlay (256, 48000.0);

    for (const auto& m : cases)
    {
        SCOPED_TRACE (m.inputs.size());
        mixer.removeAllInputs();
        for (auto* input : m.inputs)
            mixer.addInputSource (input);

        // Shorter and longer requests than expected, as a resampler makes them.
        for (const int length : { 100, 256, 300 })
        {
            SCOPED_TRACE (length);
            expectRegion (renderRegion (40, length, 400), 40, length, m.sum);
        }
    }
}

TEST_F (VoiceMixer, TakesEachInputOnce)
{
    mixer.addInputSource (&a);
    mixer.addInputSource (&b);
    mixer.addInputSource (&a);
    mixer.addInputSource (nullptr);

    EXPECT_EQ (mixer.getNumInputs(), 2);
    expectRegion (renderRegion (0, 64, 64), 0, 64, 0.3f);
}

TEST_F (VoiceMixer, PreparesInputsWithItsOwnSettings)
{
    mixer.addInputSource (&a);
    EXPECT_EQ (a.prepareCalls, 0) << "an unprepared mixer has nothing to pass on";

    mixer.prepareToPlay (512, 44100.0);
    EXPECT_EQ (a.prepareCalls, 1);

    mixer.addInputSource (&b);
    EXPECT_EQ (b.prepareCalls, 1);
    EXPECT_EQ (b.preparedBlockSize, 512);
    EXPECT_EQ (b.preparedRate, 44100.0);

    mixer.releaseResources();
    EXPECT_EQ (a.releaseCalls, 1);
    EXPECT_EQ (b.releaseCalls, 1);

    mixer.addInputSource (&c);
    EXPECT_EQ (c.prepareCalls, 0) << "released means unprepared again";
}

TEST_F (VoiceMixer, RemovingAnInputReleasesIt)
{
    mixer.prepareToPlay (64, 48000.0);
    mixer.addInputSource (&a);
    mixer.addInputSource (&b);
    mixer.addInputSource (&c);

    mixer.removeInputSource (&a);
    EXPECT_EQ (a.releaseCalls, 1);
    EXPECT_EQ (mixer.getNumInputs(), 2);
    expectRegion (renderRegion (0, 64, 64), 0, 64, 0.6f);

    mixer.removeInputSource (&a);
    EXPECT_EQ (a.releaseCalls, 1) << "a source that is not an input is left alone";

    mixer.removeAllInputs();
    EXPECT_EQ (mixer.getNumInputs(), 0);
    expectRegion (renderRegion (10, 20, 64), 10, 20, 0.0f);
}
