#include "engine/DRVoiceKernels.h"
#include "engine/DRWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr auto rectangle = DRWindowShape::rectangle;
constexpr auto expDecay = DRWindowShape::noAttackExpDecay;
constexpr auto triangle = DRWindowShape::smoothedTriangle;
constexpr auto linearAttack = DRWindowShape::linearAttack;

struct WindowCase
{
    const char* what;
    float x;
    DRWindowShape shape;
    float expected;
    float tolerance;
};

// Table entry i holds w(i / 16384) but is addressed as x * 16383, so x = i / 16383 lands on it.
float atEntry (int i) { return (float) i / 16383.0f; }

float noAttackExpDecay (int i) { return 1.0f - std::log2 (1.0f + std::sqrt ((float) i / 16384.0f)); }
float smoothedTriangle (int i) { return std::pow (std::sin (3.1415927f * (float) i / 16384.0f), 1.5f); }

const WindowCase windowCases[] = {
    { "rectangle is silent at the start", 0.0f, rectangle, 0.0f, 0.0f },
    { "rectangle is full just inside", 1.0e-6f, rectangle, 1.0f, 0.0f },
    { "rectangle is full in the middle", 0.5f, rectangle, 1.0f, 0.0f },
    { "rectangle is silent at the end", 1.0f, rectangle, 0.0f, 0.0f },
    { "rectangle is silent outside", -0.25f, rectangle, 0.0f, 0.0f },
    { "linear attack follows the phase", 0.3f, linearAttack, 0.3f, 0.0f },
    { "linear attack is silent at the start", 0.0f, linearAttack, 0.0f, 0.0f },
    { "linear attack is silent at the end", 1.0f, linearAttack, 0.0f, 0.0f },
    { "linear attack is silent outside", 1.5f, linearAttack, 0.0f, 0.0f },
    { "exp decay starts from table entry 0", 0.0f, expDecay, 0.0f, 0.0f },
    { "exp decay one table step later", atEntry (1), expDecay, 0.98878f, 2.0e-5f },
    { "exp decay at a table entry", atEntry (4096), expDecay, noAttackExpDecay (4096), 1.0e-5f },
    { "exp decay ends near silence", 1.0f, expDecay, noAttackExpDecay (16383), 1.0e-6f },
    { "smoothed triangle starts from 0", 0.0f, triangle, 0.0f, 0.0f },
    { "smoothed triangle at a table entry", atEntry (2000), triangle, smoothedTriangle (2000), 1.0e-5f },
    { "smoothed triangle peaks at the table's middle", atEntry (8192), triangle, 1.0f, 1.0e-5f },
    { "smoothed triangle ends near silence", 1.0f, triangle, smoothedTriangle (16383), 1.0e-6f },
    { "a tabulated shape is silent below its range", -0.5f, triangle, 0.0f, 0.0f },
    { "a tabulated shape is silent above its range", 1.5f, expDecay, 0.0f, 0.0f },
};
} // namespace

TEST (Window, ShapesTakeTheirValues)
{
    for (const auto& c : windowCases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_NEAR (windowValue (c.x, c.shape), c.expected, c.tolerance);
    }
}

TEST (Window, TabulatedShapesInterpolateBetweenEntries)
{
    // Halfway between two entries lies halfway between their values.
    for (const auto shape : { expDecay, triangle })
    {
        SCOPED_TRACE ((int) shape);
        const float lower = windowValue (atEntry (100), shape);
        const float upper = windowValue (atEntry (101), shape);
        EXPECT_NEAR (windowValue (100.5f / 16383.0f, shape), 0.5f * (lower + upper), 1.0e-5f);
    }
}

TEST (Window, ExpDecayFallsAndTriangleIsSymmetric)
{
    float previous = windowValue (atEntry (1), expDecay);

    for (int i = 2; i <= 16383; ++i)
    {
        const float value = windowValue (atEntry (i), expDecay);
        ASSERT_LE (value, previous + 1.0e-6f) << "entry " << i;
        previous = value;
    }

    for (float x : { 0.01f, 0.1f, 0.25f, 0.4f })
        EXPECT_NEAR (windowValue (x, triangle), windowValue (1.0f - x, triangle), 2.0e-4f) << "x " << x;
}

// Voices evaluate the tabulated shapes in closed form; what they play must be what the table
// (and the shape knob) gives, everywhere, including the straight first interval of the table.
TEST (Window, ClosedFormsMatchTheTablesOverTheWholeRange)
{
    struct ClosedForm
    {
        DRWindowShape shape;
        float (*at) (float);
        float from;
    };

    // In both roundings: each operation on its own, and fused as the AVX2 voices run them.
    for (const auto& form :
         { ClosedForm { expDecay, DRWindow::noAttackExpDecayAt<false>, DRWindow::expDecayClosedFrom },
           ClosedForm { expDecay, DRWindow::noAttackExpDecayAt<true>, DRWindow::expDecayClosedFrom },
           ClosedForm { triangle, DRWindow::smoothedTriangleAt<false>, 0.0f },
           ClosedForm { triangle, DRWindow::smoothedTriangleAt<true>, 0.0f } })
    {
        SCOPED_TRACE ((int) form.shape);
        const float* table = DRWindow::table (form.shape);
        float worst = 0.0f;

        // Sixteen points in every interval of the table, its ends and the guard entry included.
        for (int i = (int) form.from * 16; i <= 16 * 16383; ++i)
        {
            const float t = (float) i / 16.0f;
            worst = std::max (worst, std::abs (form.at (t) - DRWindow::fromTable (table, t / DRWindow::tableScale)));
        }

        EXPECT_LT (worst, 5.0e-7f);
    }
}

// In the middle of a long pass the voices follow the smoothed triangle by quadratics through
// three of its values per segment: over the loop lengths where each segment length starts to
// be used and up to the longest loop, they stay within 1e-6 of the closed form (-120 dB);
// outside the middle, and in passes too short for segments, they are it.
TEST (Window, SmoothedTriangleBySegmentsFollowsItsClosedForm)
{
    for (const int loopLength : { 3000, 4096, 6000, 10240, 12000, 40960, 52800 })
    {
        SCOPED_TRACE (loopLength);
        // One window for each rounding, as each copy of the voices' code has its own.
        const DRVoiceKernels::SmoothedTriangle window (loopLength), fusedWindow (loopLength);
        EXPECT_EQ (window.segmentLength > 0, loopLength >= 4096);

        float worst = 0.0f, worstFused = 0.0f;
        for (int n = 0; n < loopLength; ++n)
        {
            worst = std::max (worst, std::abs (window.at<false> (n) - window.closedAt<false> (n)));
            worstFused = std::max (worstFused, std::abs (fusedWindow.at<true> (n) - fusedWindow.closedAt<true> (n)));
            if (! window.inSegments (n))
            {
                ASSERT_EQ (window.at<false> (n), window.closedAt<false> (n)) << n;
            }
        }
        std::printf ("loop of %5d samples: within %.2g of the closed form (%.2g fused)\n", loopLength, (double) worst,
                     (double) worstFused);
        EXPECT_LT (worst, 1.0e-6f);
        EXPECT_LT (worstFused, 1.0e-6f);
    }
}
