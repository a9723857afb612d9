/*
 * Plays noise through the engine, asks it how long its tail is, then feeds silence and measures
 * whether the output has died away by then. The parameterised test repeats this for a table of
 * settings, while the other checks the reported value at its extremes, frozen and with the mix at
 * zero. The tail is read after the noise and before the silence, so the figure is judged against
 * the very sound that then decays.
 */
#include "EngineFixture.h"

#include <limits>

namespace
{
struct TailCase
{
    float feedback, space, sizeMs;
    int shape;
};

const TailCase tailCases[] = {
    { 0.0f, 0.0f, 30.0f, 2 },   { 0.0f, 0.0f, 1000.0f, 2 }, { 0.0f, 0.2f, 250.0f, 2 },
    { 0.5f, 0.0f, 250.0f, 2 },  { 0.5f, 0.2f, 250.0f, 2 },  { 0.5f, 1.0f, 1000.0f, 2 },
    { 0.8f, 0.0f, 250.0f, 2 },  { 0.5f, 0.0f, 250.0f, 1 },  { 0.8f, 0.2f, 30.0f, 1 },
};

class Tail : public EngineFixture, public ::testing::WithParamInterface<TailCase> {};
class TailRules : public EngineFixture {};
} // namespace

// After the reported tail the output has fallen 60 dB below its level while the input played;
// the test prints how long that actually took.
TEST_P (Tail, CoversWhatStillSounds)
{
    const auto& c = GetParam();
    engine.setFeedback (c.feedback);
    engine.setSpace (c.space);
    engine.setGrainSizeMs (c.sizeMs);
    engine.setShape (windowShape (c.shape));
    engine.setMix (1.0f);
    prepare (48000.0, 512, 4);

    double playing = 0.0;
    for (int b = 0; b < 2 * 48000 / 512; ++b)
    {
        fillNoise (buffer, 0.5f);
        engine.process (buffer);
        // The first 93 of the 187 blocks, about a second, are left out so that the level is taken
        // once the sound has built up.
        if (b >= 48000 / 512)
            playing = juce::jmax (playing, (double) buffer.getRMSLevel (0, 0, 512));
    }

    const double tail = engine.tailSeconds();
    // An infinite or NaN tail has to stop the test here, because the block count below converts it
    // to int.
    ASSERT_TRUE (std::isfinite (tail));
    double lastAudible = 0.0, largestAfterTail = 0.0;
    const int blocks = (int) ((tail + 1.0) * 48000.0) / 512;
    for (int b = 0; b < blocks; ++b)
    {
        buffer.clear();
        engine.process (buffer);
        const double level = juce::jmax (buffer.getRMSLevel (0, 0, 512), buffer.getRMSLevel (1, 0, 512));
        const double t = (b + 1) * 512 / 48000.0;
        if (level > playing * 1.0e-3)
            lastAudible = t;
        // A block is judged by its end time: with a tail of 2 s, block 187 ends at 2.005 s and is
        // the first to count, out of 281 rendered.
        if (t > tail)
            largestAfterTail = juce::jmax (largestAfterTail, level);
    }
    std::printf ("Feedback %.1f, Space %.1f, Size %4.0f ms, shape %d: reported %.1f s, -60 dB after %.1f s\n",
                 (double) c.feedback, (double) c.space, (double) c.sizeMs, c.shape, tail, lastAudible);
    EXPECT_LT (largestAfterTail, playing * 1.0e-3);
}

INSTANTIATE_TEST_SUITE_P (Settings, Tail, ::testing::ValuesIn (tailCases),
                          [] (const auto& info) { return std::to_string (info.index); });

TEST_F (TailRules, InfiniteWhileFrozenNoneAtMixZero)
{
    prepare();
    engine.setFreeze (true);
    EXPECT_EQ (engine.tailSeconds(), std::numeric_limits<double>::infinity());
    // Lifted before the mix goes to zero, so that the last check rests on the mix alone.
    engine.setFreeze (false);
    EXPECT_GT (engine.tailSeconds(), 1.0);
    engine.setMix (0.0f);
    EXPECT_EQ (engine.tailSeconds(), 0.0);
}
