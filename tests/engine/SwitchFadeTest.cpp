#include "engine/DRSwitchFade.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr int closeLength = 240, openLength = 1200; // 5 ms and 25 ms at 48 kHz

// The gain the fade puts on a signal of ones, sample by sample, cut into pieces of the given
// lengths (repeated) and at the samples where it is told to close or open; each piece goes
// through the fade twice before it moves on, as the engine's path does.
struct Event
{
    int sample;
    bool close;
};

std::vector<float> gainCurve (const std::vector<int>& pieces, const std::vector<Event>& events, int total)
{
    DRSwitchFade fade;
    fade.prepare (rate);
    std::vector<float> left ((size_t) total, 1.0f), right ((size_t) total, 1.0f), again ((size_t) total, 1.0f);
    size_t next = 0, piece = 0;

    for (int start = 0; start < total;)
    {
        while (next < events.size() && events[next].sample == start)
        {
            if (events[next].close)
                fade.close();
            else
                fade.open();
            ++next;
        }

        int length = juce::jmin (pieces[piece++ % pieces.size()], total - start);
        if (next < events.size())
            length = juce::jmin (length, events[next].sample - start);

        fade.apply (left.data() + start, right.data() + start, length);
        fade.apply (again.data() + start, again.data() + start, length);
        fade.advance (length);
        start += length;
    }

    EXPECT_EQ (left, right);
    for (int i = 0; i < total; ++i)
        EXPECT_EQ (left[(size_t) i] * left[(size_t) i], again[(size_t) i]) << i; // twice applied is squared
    return left;
}

float largestStep (const std::vector<float>& curve)
{
    float largest = 0.0f;
    for (size_t i = 1; i < curve.size(); ++i)
        largest = juce::jmax (largest, std::abs (curve[i] - curve[i - 1]));
    return largest;
}

const std::vector<std::vector<int>> partitions { { 1 }, { 7 }, { 64 }, { 512 }, { 4096 }, { 3, 1000, 17, 1, 256 } };
} // namespace

// Closes to exactly nothing, stays there until told to open, and comes back to exactly one,
// never stepping by more than a half cosine's steepest slope, whatever the pieces.
TEST (SwitchFade, ClosesStaysClosedAndOpensSmoothlyWhateverThePieces)
{
    const std::vector<Event> events { { 100, true }, { 1000, false } };
    const int total = 3000;
    const auto reference = gainCurve ({ total }, events, total);

    for (int i = 0; i < 100; ++i)
        ASSERT_EQ (reference[(size_t) i], 1.0f) << i;
    for (int i = 100 + closeLength; i < 1000; ++i)
        ASSERT_EQ (reference[(size_t) i], 0.0f) << i;
    for (int i = 1000 + openLength; i < total; ++i)
        ASSERT_EQ (reference[(size_t) i], 1.0f) << i;

    const float steepestClose = juce::MathConstants<float>::pi / (2.0f * closeLength);
    EXPECT_LE (largestStep (reference), steepestClose * 1.01f);

    for (const auto& pieces : partitions)
        EXPECT_EQ (gainCurve (pieces, events, total), reference) << "pieces of " << pieces.front();
}

// Told to close again while it opens (a second program chosen at once), it turns back from the
// gain it has reached instead of jumping to one first.
TEST (SwitchFade, ClosingWhileOpeningTurnsBackFromTheGainReached)
{
    const std::vector<Event> events { { 0, true }, { 500, false }, { 500 + openLength / 2, true } };
    const auto curve = gainCurve ({ 64 }, events, 2500);

    const float steepestClose = juce::MathConstants<float>::pi / (2.0f * closeLength);
    EXPECT_LE (largestStep (curve), steepestClose * 1.01f);
    EXPECT_NEAR (curve[(size_t) (500 + openLength / 2)], 0.5f, 0.01f);
    EXPECT_EQ (curve.back(), 0.0f);
}
