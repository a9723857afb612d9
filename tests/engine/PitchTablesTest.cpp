/*
 * Checks the pitch tables against rows worked out separately here: semitone offsets are listed or
 * generated, then turned into the ratios and labels the shared tables must hold. The later tests
 * follow a value through those rows, from a position between 0 and 1 to a step index, from a knob
 * value between -1 and 1 to its snapped value and back, and from a random draw to a ratio. The
 * tables come from one shared object that the tests only read, so the tests can run in any order.
 * Random generators are seeded with constants, so a failure repeats.
 */
#include "engine/DRPitchTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace
{
struct ModeRow
{
    int mode;
    std::vector<int> offsets;
};

// Rows are looked up by position, so their order has to follow the mode numbers 0 to 4. Each row
// rises and has as many steps below 0 as above it, which puts the unison at the middle index;
// several tests below rely on that.
const ModeRow modeRows[] = {
    { DRPitchTables::chromatic, {} }, // every integer from -24 to +24, filled in below
    { DRPitchTables::octaves, { -24, -12, 0, 12, 24 } },
    { DRPitchTables::fifths, { -21, -14, -7, 0, 7, 14, 21 } },
    { DRPitchTables::major, { -24, -22, -20, -19, -17, -15, -13, -12, -10, -8, -7, -5, -3, -1, 0,
                              2, 4, 5, 7, 9, 11, 12, 14, 16, 17, 19, 21, 23, 24 } },
    { DRPitchTables::minor, { -24, -22, -21, -19, -17, -16, -14, -12, -10, -9, -7, -5, -4, -2, 0,
                              2, 3, 5, 7, 8, 10, 12, 14, 15, 17, 19, 20, 22, 24 } },
};

std::vector<int> expectedOffsets (int mode)
{
    if (mode != DRPitchTables::chromatic)
        return modeRows[mode].offsets;

    std::vector<int> all;
    for (int n = -24; n <= 24; ++n)
        all.push_back (n);
    return all;
}

// Only positive offsets need a sign added, since a negative number brings its own: 7 gives "+7", 0
// gives "0" and -7 gives "-7".
juce::String expectedLabel (int n)
{
    return n > 0 ? "+" + juce::String (n) : juce::String (n);
}
} // namespace

TEST (PitchTables, EveryRowHoldsItsOffsetsRatiosAndLabels)
{
    const auto& tables = DRPitchTables::get();
    ASSERT_EQ (tables.ratios.size(), 5u);
    ASSERT_EQ (tables.labels.size(), 5u);

    const size_t counts[] = { 49, 5, 7, 29, 29 };
    for (int mode = 0; mode < 5; ++mode)
    {
        SCOPED_TRACE (mode);
        const auto offsets = expectedOffsets (mode);
        // The sizes are asserted before the loop below indexes the rows, so a short row ends the
        // test instead of being read past its end.
        ASSERT_EQ (offsets.size(), counts[mode]);
        ASSERT_EQ (tables.ratios[(size_t) mode].size(), counts[mode]);
        ASSERT_EQ (tables.labels[(size_t) mode].size(), counts[mode]);

        for (size_t i = 0; i < offsets.size(); ++i)
        {
            // The comparison is exact, so the table has to be computed in single precision too; a
            // ratio rounded from a double could differ in its last bit.
            EXPECT_EQ (tables.ratios[(size_t) mode][i], std::pow (2.0f, (float) offsets[i] / 12.0f)) << i;
            EXPECT_EQ (tables.labels[(size_t) mode][i], expectedLabel (offsets[i])) << i;
        }

        const size_t middle = (counts[mode] - 1) / 2;
        EXPECT_EQ (tables.ratios[(size_t) mode][middle], 1.0f);
        EXPECT_EQ (tables.labels[(size_t) mode][middle], "0");
    }

    const std::vector<float> octaveRatios { 0.25f, 0.5f, 1.0f, 2.0f, 4.0f };
    EXPECT_EQ (tables.ratios[DRPitchTables::octaves], octaveRatios);
    // Repeated calls must return the same object, not a rebuilt copy.
    EXPECT_EQ (&tables, &DRPitchTables::get());
}

// The index is the position times the row's size less 1.01, rounded to the nearest whole number.
// For the 49 chromatic steps the factor is 47.99, so 0.5 gives 23.995 and step 24, while 1.0 gives
// 47.99 and still reaches the last step, 48.
TEST (PitchTables, StepIndexRoundsTheStretchedGrid)
{
    struct { int mode; float p; int index; } cases[] = {
        { DRPitchTables::chromatic, 0.5f, 24 },   // 23.995
        { DRPitchTables::octaves, 0.5f, 2 },      // 1.995
        { DRPitchTables::octaves, 0.625f, 2 },    // 2.49375
        { DRPitchTables::octaves, 0.63f, 3 },     // 2.5137
        { DRPitchTables::chromatic, 1.0f, 48 }, { DRPitchTables::octaves, 1.0f, 4 }, { DRPitchTables::fifths, 1.0f, 6 },
        { DRPitchTables::major, 1.0f, 28 }, { DRPitchTables::minor, 1.0f, 28 },
        { DRPitchTables::chromatic, 0.0f, 0 }, { DRPitchTables::fifths, 0.0f, 0 }, { DRPitchTables::minor, 0.0f, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (DRPitchTables::stepIndex (c.mode, c.p), c.index) << c.mode << " " << c.p;

    // A product exactly halfway between two steps goes to the even index: look for the
    // single-precision p whose product with the stretched count is exactly k + 0.5.
    int exactHalvesFound = 0;
    for (int mode = 0; mode < 5; ++mode)
    {
        const float factor = (float) DRPitchTables::get().ratios[(size_t) mode].size() - 1.01f;
        for (int k = 0; k < 4; ++k)
        {
            const float target = (float) k + 0.5f;
            float p = target / factor;
            // Steps back eight floats from the rounded quotient, so that the scan of sixteen below
            // covers both sides of it; the division alone may miss the p whose product is exact.
            for (int i = 0; i < 8; ++i, p = std::nextafter (p, 0.0f)) {}
            for (int i = 0; i < 16; ++i, p = std::nextafter (p, 1.0f))
            {
                if (factor * p != target)
                    continue;
                ++exactHalvesFound;
                // Ties go to the even neighbour: 0.5 gives 0, 1.5 and 2.5 both give 2, and 3.5
                // gives 4.
                EXPECT_EQ (DRPitchTables::stepIndex (mode, p), k % 2 == 0 ? k : k + 1) << mode << " " << target;
            }
        }
    }
    // Some targets may have no exact p, but without a single hit the tie rule would pass
    // unchecked.
    EXPECT_GT (exactHalvesFound, 0);
}

TEST (PitchTables, EdgeValuesGiveFirstAndLastSteps)
{
    const auto& tables = DRPitchTables::get();
    for (int mode = 0; mode < 5; ++mode)
    {
        const auto& ratios = tables.ratios[(size_t) mode];
        const auto& labels = tables.labels[(size_t) mode];
        EXPECT_EQ (ratios[(size_t) DRPitchTables::stepIndex (mode, 1.0f)], ratios.back());
        EXPECT_EQ (ratios[(size_t) DRPitchTables::stepIndex (mode, 0.0f)], ratios.front());
        EXPECT_EQ (labels.back(), mode == DRPitchTables::fifths ? "+21" : "+24");
        EXPECT_EQ (labels.front(), mode == DRPitchTables::fifths ? "-21" : "-24");
    }
    EXPECT_EQ (tables.ratios[DRPitchTables::fifths].front(), std::pow (2.0f, -21.0f / 12.0f));
}

// Positions beyond 0..1 (a "Pitch" of -2 or 2) select the nearest end, NaN the unison in the
// middle, and a mode out of range reads the nearest mode's row: never past a row's end.
TEST (PitchTables, OutOfRangeValuesSelectAStepOfTheRow)
{
    const auto& tables = DRPitchTables::get();
    for (int mode = -1; mode <= (int) DRPitchTables::numModes; ++mode)
    {
        // The loop runs one mode past each end of the range, so -1 must behave as the first row
        // and numModes as the last.
        const int row = juce::jlimit (0, (int) DRPitchTables::numModes - 1, mode);
        const int last = (int) tables.ratios[(size_t) row].size() - 1;
        const std::pair<float, int> cases[] = { { -2.0f, 0 },
                                                { -1.0f, 0 },
                                                { 1.0f, last },
                                                { 2.0f, last },
                                                { std::nanf (""), last / 2 } };

        for (const auto& [pitch, step] : cases)
            EXPECT_EQ (DRPitchTables::stepIndex (mode, DRPitchTables::positionOf (pitch)), step)
                << "mode " << mode << ", Pitch " << pitch;

        juce::Random random (1);
        for (int draw = 0; draw < 50; ++draw)
        {
            const float ratio = DRPitchTables::pickRandomRatio (mode, DRPitchDirection::both, random);
            EXPECT_NE (std::find (tables.ratios[(size_t) row].begin(), tables.ratios[(size_t) row].end(), ratio),
                       tables.ratios[(size_t) row].end());
        }
    }
}

TEST (PitchTables, SnappedValuesMapBackToTheirStep)
{
    for (int mode = 0; mode < 5; ++mode)
    {
        const int count = (int) DRPitchTables::get().ratios[(size_t) mode].size();

        for (int k = 0; k < count; ++k)
        {
            // A value anywhere near step k snaps onto it and reads back as k.
            const double onStep = (double) k / (count - 1) * 2.0 - 1.0;
            for (double nudge : { -0.3, 0.0, 0.3 })
            {
                // Neighbouring steps lie 2 / (count - 1) apart, so a nudge is 0.3 of a step: 0.15
                // in octaves, where the spacing is 0.5. The clamp keeps nudges at the end steps
                // within -1 to 1.
                const double value = juce::jlimit (-1.0, 1.0, onStep + nudge * 2.0 / (count - 1));
                const double snapped = DRPitchTables::snapToStep (mode, value);
                const int snappedStep = (int) std::lround ((snapped + 1.0) * 0.5 * (count - 1));
                EXPECT_NEAR (snapped, (double) snappedStep / (count - 1) * 2.0 - 1.0, 1.0e-12);
                // Snapped values sit on an even grid of count - 1 intervals, while stepIndex uses
                // the slightly smaller factor. The product falls short by at most 0.01 of a step,
                // too little to change the rounding.
                EXPECT_EQ (DRPitchTables::stepIndex (mode, (float) ((snapped + 1.0) * 0.5)), snappedStep)
                    << "mode " << mode << " value " << value;
            }
            EXPECT_EQ (DRPitchTables::stepIndex (mode, (float) ((DRPitchTables::snapToStep (mode, onStep) + 1.0) * 0.5)), k);
        }
    }
}

// With seven steps, 0.1 is position 0.55, and 0.55 * 5.99 = 3.29 rounds to step 3, the centre.
// 0.25 is position 0.625, which gives 3.74 and step 4, at 4 / 6 * 2 - 1 = 1/3.
TEST (PitchTables, SnapInFifthsMatchesWorkedValues)
{
    const int fifths = DRPitchTables::fifths;
    EXPECT_NEAR (DRPitchTables::snapToStep (fifths, 0.1), 0.0, 1.0e-12);
    EXPECT_NEAR (DRPitchTables::snapToStep (fifths, 0.25), 1.0 / 3.0, 1.0e-12);
    EXPECT_EQ (DRPitchTables::snapToStep (fifths, 1.0), 1.0);
    EXPECT_EQ (DRPitchTables::snapToStep (fifths, -1.0), -1.0);
}

TEST (PitchTables, RandomRatiosStayInTheirHalfAndCoverIt)
{
    const auto& tables = DRPitchTables::get();
    juce::Random random (1234);

    for (int mode = 0; mode < 5; ++mode)
    {
        const auto& ratios = tables.ratios[(size_t) mode];
        const int count = (int) ratios.size();
        // Row sizes are odd, so this is the unison's index, and it belongs to both halves:
        // chromatic "down" covers 0 to 24 and "up" 24 to 48, 25 steps each.
        const int half = count / 2;

        for (const auto direction : { DRPitchDirection::down, DRPitchDirection::both, DRPitchDirection::up })
        {
            const int first = direction == DRPitchDirection::up ? half : 0;
            const int last = direction == DRPitchDirection::down ? half : count - 1;
            std::set<float> seen;

            for (int draw = 0; draw < 4000; ++draw)
            {
                const float ratio = DRPitchTables::pickRandomRatio (mode, direction, random);
                const auto found = std::find (ratios.begin(), ratios.end(), ratio);
                ASSERT_NE (found, ratios.end());
                const int index = (int) (found - ratios.begin());
                EXPECT_GE (index, first);
                EXPECT_LE (index, last);
                seen.insert (ratio);
            }
            // The ratios in a row differ, so the set's size counts the steps reached. 4000 draws
            // are plenty for even the 49 chromatic steps to turn up.
            EXPECT_EQ ((int) seen.size(), last - first + 1) << "mode " << mode << " direction " << (int) direction;
        }
    }
}

TEST (PitchTables, RandomPickDrawsExactlyOneNumber)
{
    for (const auto direction : { DRPitchDirection::down, DRPitchDirection::both, DRPitchDirection::up })
    {
        juce::Random a (99), b (99);
        DRPitchTables::pickRandomRatio (DRPitchTables::major, direction, a);
        // A bounded draw advances the generator once whatever its limit, so 7 need not match the
        // number of steps picked from. Equal next values then show that both generators moved
        // equally far, for each direction.
        b.nextInt (7);
        EXPECT_EQ (a.nextInt64(), b.nextInt64()) << (int) direction;
    }
}

TEST (PitchTables, OctaveHalvesHoldTheExpectedRatios)
{
    juce::Random random (7);
    std::set<float> down, up;
    for (int i = 0; i < 500; ++i)
    {
        down.insert (DRPitchTables::pickRandomRatio (DRPitchTables::octaves, DRPitchDirection::down, random));
        up.insert (DRPitchTables::pickRandomRatio (DRPitchTables::octaves, DRPitchDirection::up, random));
    }
    // Exact float sets work here because these ratios are whole powers of two. The unison 1.0
    // appears in both.
    EXPECT_EQ (down, (std::set<float> { 0.25f, 0.5f, 1.0f }));
    EXPECT_EQ (up, (std::set<float> { 1.0f, 2.0f, 4.0f }));
}
