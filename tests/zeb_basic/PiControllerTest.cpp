#include <gtest/gtest.h>

#include <cmath>

#include "Base/ZEBBasic/Source/PerformanceCounterTime.h"
#include "Base/ZEBBasic/Source/PiController.h"
#include "Base/ZEBBasic/Source/ZEBString.h"

TEST(PiController, PositionalProportionalAloneSaturatesAndClearsIntegral) {
    PiController pi(0.01, 1000.0, 2.0, false);
    pi.setLimits(1.0, -1.0);
    EXPECT_DOUBLE_EQ(pi.step(0.6), 1.0);
    EXPECT_DOUBLE_EQ(pi.integral(), 0.0);
    EXPECT_DOUBLE_EQ(pi.step(-0.6), -1.0);
    EXPECT_DOUBLE_EQ(pi.integral(), 0.0);
}

TEST(PiController, PositionalIntegralIsClampedToTheLimit) {
    PiController pi(1.0, 1.0, 0.1, false);
    EXPECT_NEAR(pi.step(0.6), 0.66, 1e-12);
    EXPECT_DOUBLE_EQ(pi.step(0.6), 1.0);
    EXPECT_DOUBLE_EQ(pi.integral(), 1.0);
    // Winding down starts from the limit, not from the overshoot.
    EXPECT_NEAR(pi.step(-0.6), 1.0 - 0.6 - 0.06, 1e-12);
    pi.reset();
    EXPECT_DOUBLE_EQ(pi.integral(), 0.0);
    EXPECT_DOUBLE_EQ(pi.output(), 0.0);
}

TEST(PiController, IncrementalAccumulatesAndLimits) {
    PiController pi(1.0, 10.0, 1.0, true);
    EXPECT_NEAR(pi.step(0.5), 0.55, 1e-12);
    EXPECT_NEAR(pi.step(0.5), 0.60, 1e-12);
    pi.setLimits(0.62, -0.62);
    EXPECT_DOUBLE_EQ(pi.step(2.0), 0.62);
    EXPECT_DOUBLE_EQ(pi.step(-10.0), -0.62);
}

TEST(PiController, SetParametersDisablesIntegralForZeroOrHugeTime) {
    for (double ti : {0.0, 1000000.0, 5e6}) {
        PiController pi(1.0, 1.0, 0.5, false);
        pi.setParameters(PiParameters{ti, 0.5});
        pi.step(0.2);
        EXPECT_NEAR(pi.step(0.2), 0.1, 1e-12) << ti;
    }
    PiParameters shared{2.0, 1.0};
    PiController a(1.0, &shared, false);
    PiController b(1.0, &shared, false);
    a.setParameters(PiParameters{4.0, 3.0});
    EXPECT_DOUBLE_EQ(b.parameters().gain, 3.0);
    EXPECT_DOUBLE_EQ(shared.integralTime, 4.0);
}

TEST(Log2, PowersOfTwo) {
    EXPECT_NEAR(zeb::log2(8.0), 3.0, 1e-12);
    EXPECT_NEAR(zeb::log2(0.5), -1.0, 1e-12);
}

TEST(PerformanceCounterTime, MillisecondsAndText) {
    PerformanceCounterTime t(CounterReading{3723004005ULL, 1000000});
    EXPECT_EQ(t.milliseconds(), 3723004u);
    EXPECT_EQ(t.text(), "001:02:03,004005");
    ZEBString framework;
    t.text(framework);
    EXPECT_STREQ(framework.text(), "001:02:03,004005");

    // A rate that does not divide the second evenly keeps the sub-millisecond part.
    PerformanceCounterTime odd(CounterReading{3579545ULL * 2 + 3580, 3579545});
    EXPECT_EQ(odd.milliseconds(), 2001u);
    EXPECT_EQ(odd.text(), "000:00:02,001000");

    PerformanceCounterTime none(CounterReading{5, 0});
    EXPECT_EQ(none.milliseconds(), 0u);
}
