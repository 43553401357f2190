#include <gtest/gtest.h>

#include "Base/Base/Source/ZEBFineStopWatch.h"

namespace {

// A stand-in counter at 10 MHz (0.1 us per count).
double g_count = 0.0;
double g_frequency = 1e7;
double counter() {
    return g_count;
}
double frequency() {
    return g_frequency;
}
void advanceUs(double us) {
    g_count += us * 10.0;
}

class FineStopWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_count = 123456789.0;
        g_frequency = 1e7;
    }
    ZEBFineStopWatch m_watch{&counter, &frequency};
};

} // namespace

TEST_F(FineStopWatchTest, NewWatchIsStoppedAndExpired) {
    EXPECT_FALSE(m_watch.isRunning());
    EXPECT_EQ(m_watch.elapsed(), 0);
    EXPECT_EQ(m_watch.lap(), 0);
    EXPECT_EQ(m_watch.stop(), 0);
    EXPECT_TRUE(m_watch.isExpired());
}

TEST_F(FineStopWatchTest, RunsAccumulateAndTruncate) {
    m_watch.start(false);
    advanceUs(250.09);
    EXPECT_EQ(m_watch.elapsed(), 250); // truncated toward zero
    EXPECT_EQ(m_watch.stop(), 250);
    advanceUs(1000);
    EXPECT_EQ(m_watch.elapsed(), 250);
    m_watch.start(false);
    advanceUs(100);
    EXPECT_EQ(m_watch.elapsed(), 350);
}

TEST_F(FineStopWatchTest, SetElapsedOnlyWhileStopped) {
    EXPECT_TRUE(m_watch.setElapsed(500));
    m_watch.start(false);
    EXPECT_EQ(m_watch.elapsed(), 500);
    advanceUs(20);
    EXPECT_EQ(m_watch.elapsed(), 520);
    EXPECT_FALSE(m_watch.setElapsed(7));
    EXPECT_EQ(m_watch.stop(), 520);
}

TEST_F(FineStopWatchTest, StartOnARunningWatchKeepsRunAndTimeout) {
    m_watch.start(200, false);
    advanceUs(150);
    m_watch.start(1000, false);
    EXPECT_EQ(m_watch.timeout(), 200);
    EXPECT_EQ(m_watch.elapsed(), 150);
    EXPECT_FALSE(m_watch.isExpired());
    advanceUs(50);
    EXPECT_TRUE(m_watch.isExpired()); // 200 >= 200
    m_watch.start(1000, true);
    EXPECT_EQ(m_watch.timeout(), 1000);
    EXPECT_EQ(m_watch.elapsed(), 0);
    // start without a timeout: timeout 0, expired at once.
    ZEBFineStopWatch plain(&counter, &frequency);
    plain.start(false);
    EXPECT_TRUE(plain.isExpired());
}

TEST_F(FineStopWatchTest, LapsAndReset) {
    m_watch.start(false);
    advanceUs(30);
    EXPECT_EQ(m_watch.lap(), 30);
    advanceUs(12);
    EXPECT_EQ(m_watch.lap(), 12);
    EXPECT_EQ(m_watch.lap(), 0);
    m_watch.reset();
    EXPECT_FALSE(m_watch.isRunning());
    EXPECT_EQ(m_watch.elapsed(), 0);
}

TEST_F(FineStopWatchTest, BadFrequencyCountsNothingAndLongRunsWrap) {
    g_frequency = 0.0;
    m_watch.start(false);
    advanceUs(1000);
    EXPECT_EQ(m_watch.elapsed(), 0);
    g_frequency = 1e7;
    m_watch.start(true);
    advanceUs(4294967296.0 + 5.0); // 2^32 us later the low 32 bits start over
    EXPECT_EQ(m_watch.elapsed(), 5);
}

TEST(FineStopWatch, OsCounterMeasuresForward) {
    ZEBFineStopWatch watch;
    watch.start(false);
    const std::int32_t first = watch.elapsed();
    EXPECT_GE(first, 0);
    EXPECT_GE(watch.elapsed(), first);
}
