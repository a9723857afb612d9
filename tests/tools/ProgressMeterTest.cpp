/*
 * Checks that a meter shared by several renders adds up their seconds and describes the total.
 */
#include "ProgressMeter.h"

#include <gtest/gtest.h>

#include <thread>

TEST (ProgressMeter, AddsUpRendersRunningOnSeveralThreads)
{
    render::ProgressMeter meter (30.0);
    auto first = meter.callbackFor (10.0);
    auto second = meter.callbackFor (20.0);

    std::thread a ([&] { for (int i = 1; i <= 1000; ++i) first (i / 1000.0); });
    std::thread b ([&] { for (int i = 1; i <= 1000; ++i) second (i / 2000.0); });
    a.join();
    b.join();

    // The second render stops at 1000/2000, half of its 20 s, so 10 + 10 of 30 s are done. That is
    // 66.7%, cut to 66, and 20 s in 4 s is 5.0x.
    EXPECT_NEAR (meter.renderedSeconds(), 10.0 + 10.0, 1.0e-5);
    EXPECT_EQ (meter.describe (4.0), "66%, 5.0x real time");
}

TEST (ProgressMeter, SaysNoSpeedBeforeAnythingIsDone)
{
    render::ProgressMeter meter (30.0);
    EXPECT_EQ (meter.describe (0.0), "0%");
    EXPECT_EQ (meter.describe (1.0), "0%");
}
