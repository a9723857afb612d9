#include "EngineFixture.h"

#include <limits>
#include <string>

namespace
{
constexpr float badNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float badInf = std::numeric_limits<float>::infinity();

struct BadInputCase
{
    const char* name;
    float bad;
    int badBlocks;  // consecutive blocks with a bad sample in each
    float mix, feedback, space;
    bool freezeAfter;
};

// What hosts have been seen to send, in the settings that used to keep it for ever.
const BadInputCase badInputCases[] = {
    { "one NaN",                      badNaN,  1, 0.2f, 0.5f, 0.2f, false },
    { "one NaN at Mix 0",             badNaN,  1, 0.0f, 0.5f, 0.2f, false },
    { "one NaN without feedback",     badNaN,  1, 0.2f, 0.0f, 0.0f, false },
    { "one NaN, then Freeze",         badNaN,  1, 0.2f, 0.5f, 0.2f, true },
    { "NaN in three blocks",          badNaN,  3, 1.0f, 1.0f, 1.0f, false },
    { "+infinity",                    badInf,  1, 0.2f, 0.5f, 0.2f, false },
    { "-infinity, then Freeze",      -badInf,  2, 1.0f, 0.9f, 1.0f, true },
};

class NonFiniteInput : public EngineFixture
{
protected:
    // Noise with a bad sample at frame 100 of both channels.
    void fillBadBlock (float bad)
    {
        fillNoise (buffer, 0.5f);
        buffer.setSample (0, 100, bad);
        buffer.setSample (1, 100, bad);
    }
};
} // namespace

class NonFiniteInputCases : public NonFiniteInput, public ::testing::WithParamInterface<BadInputCase> {};

// The grain path keeps state (filters, reverb, the recorded second): a bad sample that got in
// would stay. Every block from the bad one on must come out finite.
TEST_P (NonFiniteInputCases, NeverReachesTheGrainPath)
{
    const auto& c = GetParam();
    SCOPED_TRACE (c.name);
    {
        engine.setMix (c.mix);
        engine.setFeedback (c.feedback);
        engine.setSpace (c.space);
        prepare (48000.0, 512, 7);

        for (int b = 0; b < 100; ++b)
        {
            fillNoise (buffer, 0.5f);
            engine.process (buffer);
        }

        for (int b = 0; b < c.badBlocks; ++b)
        {
            fillBadBlock (c.bad);
            engine.process (buffer);
            EXPECT_TRUE (allFinite (buffer)) << "bad block " << b;
        }
        if (c.freezeAfter)
            engine.setFreeze (true);

        bool finite = true;
        for (int b = 0; b < 200 && finite; ++b)
        {
            fillNoise (buffer, 0.5f);
            engine.process (buffer);
            finite = allFinite (buffer);
            EXPECT_TRUE (finite) << "block " << b << " after the last bad one";
        }
        EXPECT_TRUE (allFinite (engine.getCapture().buffer));
    }
}

INSTANTIATE_TEST_SUITE_P (HostsSendThem, NonFiniteInputCases, ::testing::ValuesIn (badInputCases),
                          [] (const auto& info) { return std::to_string (info.index); });

// At Mix 0 the output is the input: every finite sample passes bit for bit, the bad ones as 0.
TEST_F (NonFiniteInput, DryPathAtMixZeroPassesFiniteInputUnchanged)
{
    engine.setMix (0.0f);
    prepare (48000.0, 512, 9);

    juce::AudioBuffer<float> input (2, 512);
    for (int b = 0; b < 60; ++b)
    {
        fillNoise (input, 0.5f);
        if (b % 10 == 5)
        {
            input.setSample (0, 7, badNaN);
            input.setSample (1, 300, -badInf);
            input.setSample (0, 511, badInf);
        }
        buffer.makeCopyOf (input);
        engine.process (buffer);
        if (b < 10)
            continue; // the blend is still gliding from its default to Mix 0

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 512; ++i)
            {
                const float in = input.getSample (channel, i);
                const float expected = std::isfinite (in) ? in : 0.0f;
                ASSERT_EQ (buffer.getSample (channel, i), expected) << "block " << b << " channel " << channel << " frame " << i;
            }
    }
}
