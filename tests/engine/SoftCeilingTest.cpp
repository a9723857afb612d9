#include "engine/DRSoftCeiling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// What lies at or below the threshold must come out to the bit as it went in, so that music at
// sane levels is untouched; above it the curve must rise smoothly, never pass the ceiling and
// keep the sign.
TEST (SoftCeiling, LeavesWhatIsBelowItsThresholdAndBendsWhatIsAbove)
{
    const DRSoftCeiling ceiling { 2.0f, 3.98f };

    std::vector<float> below;
    for (int i = -2000; i <= 2000; ++i)
        below.push_back ((float) i / 1000.0f);
    auto bent = below;
    ceiling.apply (bent.data(), (int) bent.size());
    EXPECT_EQ (bent, below);

    float last = 2.0f;
    for (float x = 2.001f; x < 1000.0f; x *= 1.01f)
    {
        float values[2] = { x, -x };
        ceiling.apply (values, 2);
        ASSERT_GE (values[0], last) << x;
        ASSERT_LE (values[0], 3.98f) << x;
        ASSERT_LE (values[0], x) << x;
        ASSERT_EQ (values[1], -values[0]) << x;
        last = values[0];
    }

    // The slope is 1 where the bend begins, so the curve has no corner there.
    float justAbove[1] = { 2.0f + 1.0e-3f };
    ceiling.apply (justAbove, 1);
    EXPECT_NEAR (justAbove[0], 2.0f + 1.0e-3f, 1.0e-6f);
}
