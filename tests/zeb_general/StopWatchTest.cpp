#include <gtest/gtest.h>

#include <cstdint>

#include "Base/ZEBGeneral/Source/ZEBStopWatch.h"

namespace {

// A tick counter the test moves by hand.
std::uint32_t g_ticks = 0;
std::uint32_t fakeTicks() {
    return g_ticks;
}

class StopWatchTest : public ::testing::Test {
protected:
    void SetUp() override { g_ticks = 1000; }
    ZEBStopWatch watch{&fakeTicks};
};

} // namespace

TEST_F(StopWatchTest, ConstructedStoppedAtZero) {
    EXPECT_FALSE(watch.isRunning());
    EXPECT_EQ(watch.elapsedMs(), 0);
    EXPECT_EQ(watch.lapMs(), 0);
    EXPECT_EQ(watch.stop(), 0);
}

TEST_F(StopWatchTest, CountsAcrossTheWrapOfTheTickCounter) {
    g_ticks = 0xFFFFFFF0u;
    watch.start(false);
    g_ticks = 0x00000010u; // 32 ms later, after the wrap
    EXPECT_EQ(watch.elapsedMs(), 32);
    EXPECT_EQ(watch.lapMs(), 32);
    g_ticks = 0x00000020u;
    EXPECT_EQ(watch.lapMs(), 16);
    EXPECT_EQ(watch.stop(), 48);
    g_ticks = 0x00001000u;
    EXPECT_EQ(watch.elapsedMs(), 48); // stopped: accumulated only
}

TEST_F(StopWatchTest, StopAndStartAccumulate) {
    watch.start(false);
    g_ticks += 100;
    EXPECT_EQ(watch.stop(), 100);
    g_ticks += 500; // not counted while stopped
    watch.start(false);
    g_ticks += 30;
    EXPECT_EQ(watch.elapsedMs(), 130);
    watch.reset();
    EXPECT_FALSE(watch.isRunning());
    EXPECT_EQ(watch.elapsedMs(), 0);
}

TEST_F(StopWatchTest, RestartWhileRunning) {
    watch.start(false);
    g_ticks += 70;
    watch.start(false); // changes nothing
    EXPECT_EQ(watch.elapsedMs(), 70);
    watch.start(true); // from 0 at the current tick
    EXPECT_EQ(watch.elapsedMs(), 0);
    g_ticks += 5;
    EXPECT_EQ(watch.elapsedMs(), 5);
    EXPECT_EQ(watch.timeout(), 0);
}

TEST_F(StopWatchTest, SetElapsedOnlyWhileStopped) {
    watch.start(false);
    EXPECT_FALSE(watch.setElapsed(500));
    watch.stop();
    EXPECT_TRUE(watch.setElapsed(500));
    EXPECT_EQ(watch.elapsedMs(), 500);
    watch.start(false);
    g_ticks += 10;
    EXPECT_EQ(watch.elapsedMs(), 510);
}

TEST_F(StopWatchTest, ExpiresAfterTheTimeout) {
    watch.start(50, false);
    EXPECT_EQ(watch.timeout(), 50);
    g_ticks += 50;
    EXPECT_FALSE(watch.isExpired());
    g_ticks += 1;
    EXPECT_TRUE(watch.isExpired());

    // Started without a timeout: expired after 1 ms.
    ZEBStopWatch plain(&fakeTicks);
    plain.start(false);
    EXPECT_FALSE(plain.isExpired());
    g_ticks += 1;
    EXPECT_TRUE(plain.isExpired());
}

TEST(StopWatchSystemTicksTest, RunsOnTheSystemTickCount) {
    ZEBStopWatch watch;
    watch.start(false);
    std::int32_t e = watch.elapsedMs();
    EXPECT_GE(e, 0);
    EXPECT_LT(e, 1000);
}
