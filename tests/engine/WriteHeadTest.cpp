#include "VoiceFixture.h"

#include <vector>

namespace
{
using NearWriteHead = VoiceFixture;

struct Interval
{
    int first, last; // write positions, both included
};

struct WriteHeadCase
{
    const char* what;
    int loopStart, loopLength, position, direction;
    float ratio;
    std::vector<Interval> nearFor;
};

constexpr int n = VoiceFixture::captureLength;

// With 512-sample blocks at ratio 1 the voice counts as near when the write position lies from
// 6143 samples before to 3071 after its read position, around the capture circle; at ratio 2
// it reads 512 samples further on either side. A loop shorter than that reach folds the range
// back into the loop, where the voice really reads.
const WriteHeadCase writeHeadCases[] = {
    { "read position in the middle of the capture", 10000, 20000, 20000, 1, 1.0f, { { 13857, 23071 } } },
    { "a group at twice the speed reads further", 10000, 20000, 20000, 1, 2.0f, { { 13345, 23583 } } },
    { "backwards makes no difference inside the loop", 10000, 20000, 20000, -1, 1.0f, { { 13857, 23071 } } },
    { "reach before the read position wraps to the capture's end", 0, 10000, 3100, 1, 1.0f,
      { { 0, 6171 }, { n - 3043, n - 1 } } },
    { "loop running over the end of the capture", n - 5000, 20000, n + 1000, 1, 1.0f,
      { { 0, 4071 }, { n - 5143, n - 1 } } },
    { "forward near the end of a short loop folds to its start", 10000, 16000, 25000, 1, 1.0f,
      { { 6929, 12071 }, { 18857, 25999 } } },
    { "backward near the start of a short loop folds to its end", 10000, 16000, 11000, -1, 1.0f,
      { { 6929, 14071 }, { 20857, 25999 } } },
    { "folded range of a loop over the capture's end wraps", n - 8000, 16000, n + 7000, 1, 1.0f,
      { { 857, 7999 }, { n - 11071, n - 5929 } } },
    // The writer's range runs over the capture's end before the position wraps to 0: a loop at
    // the capture's start hears the next pass write over it while the head is still near the end.
    { "a loop at the capture's start, the writer still at its end", 0, 2600, 100, 1, 1.0f,
      { { 0, 2599 }, { n - 3071, n - 1 } } },
    { "backwards at the capture's start, the writer still at its end", 0, 2600, 2500, -1, 1.0f,
      { { 0, 2599 }, { n - 3071, n - 1 } } },
};

bool inside (const std::vector<Interval>& intervals, int w)
{
    for (const auto& i : intervals)
        if (w >= i.first && w <= i.last)
            return true;
    return false;
}
} // namespace

TEST_F (NearWriteHead, HoldsExactlyForWritePositionsWithinReach)
{
    for (const auto& c : writeHeadCases)
    {
        SCOPED_TRACE (c.what);
        startLoop (c.loopStart, c.loopLength, c.position, c.direction);
        state.currentRatio = c.ratio;

        int mismatches = 0;
        for (int w = 0; w < n && mismatches < 5; ++w)
        {
            capture.writePosition = w;
            const bool expected = inside (c.nearFor, w);
            if (voice.nearsWriteHead (512) != expected)
            {
                ADD_FAILURE() << "write position " << w << " should be " << (expected ? "near" : "clear");
                ++mismatches;
            }
        }
    }
}

// A voice waiting at the end of a pass for a higher ratio reads further from then on: the gate
// set for its old reach would let it play into the writer before the next pass could close it.
// It takes the new ratio where it is silent, so the gate it needs is taken at once.
TEST_F (NearWriteHead, AVoiceTakingANewRatioTakesTheGateOfItsNewReach)
{
    struct RatioCase
    {
        float from, to;
        bool near;
    };

    for (const auto c : { RatioCase { 0.25f, 4.0f, true }, RatioCase { 4.0f, 0.25f, false } })
    {
        SCOPED_TRACE (std::to_string (c.from) + " to " + std::to_string (c.to));
        startLoop (6438, 13006, 6438);
        capture.writePosition = 9472; // 3034 samples ahead of the pass's start
        state.currentRatio = c.from;
        state.regroupPending = true;
        state.targetRatio = c.to;
        state.gate.setCurrentAndTargetValue (c.near ? 1.0f : 0.0f);
        ASSERT_EQ (voice.nearsWriteHead (512), ! c.near);

        EXPECT_EQ (voice.takeTargetRatio (512), c.to);
        EXPECT_FALSE (state.gate.isSmoothing());
        EXPECT_EQ (state.gate.getCurrentValue(), c.near ? 0.0f : 1.0f);
    }
}

// The margin is counted at 48 kHz and scaled with the rate, as the gate's fade is: at 192 kHz
// four times as many samples, about as long in time.
TEST_F (NearWriteHead, TheMarginGrowsWithTheRate)
{
    struct RateCase
    {
        double rate;
        int before, after; // the reach around the read position, at ratio 1 and 512 samples
    };

    for (const auto c : { RateCase { 44100.0, 6143, 3071 }, RateCase { 96000.0, 11263, 5631 }, RateCase { 192000.0, 21503, 10751 } })
    {
        SCOPED_TRACE (c.rate);
        voice.prepare (c.rate);
        startLoop (0, n, 24000);
        for (const int w : { 24000 - c.before - 1, 24000 - c.before, 24000 + c.after, 24000 + c.after + 1 })
        {
            capture.writePosition = w;
            EXPECT_EQ (voice.nearsWriteHead (512), w >= 24000 - c.before && w <= 24000 + c.after) << "write position " << w;
        }
    }
}
