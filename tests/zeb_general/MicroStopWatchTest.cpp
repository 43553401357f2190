#include <gtest/gtest.h>

#include <cstdint>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/time/ITimeStampProvider.h"
#include "Base/ZEBBasic/Source/time/TimeStamp.h"
#include "Base/ZEBGeneral/Source/lfsm/LEvent.h"
#include "Base/ZEBGeneral/Source/math/Random.h"
#include "Base/ZEBGeneral/Source/time/StopWatch.h"

using zeb::time::detail::StopWatchImpl;

namespace {

// A clock the test moves by hand: one tick per microsecond.
class ManualClock : public zeb::time::ITimeStampProvider {
public:
    void timeStamp(zeb::time::TimeStamp& out) override { out = zeb::time::TimeStamp(ticks, 1000000, 0); }
    unsigned long long ticks = 5000;
};

struct MicroStopWatchTest : ::testing::Test {
    ManualClock clock;
};

} // namespace

TEST_F(MicroStopWatchTest, ZeroTimeOutIsExpiredAtOnceRunningOrNot) {
    StopWatchImpl watch(&clock, 0, 0);
    EXPECT_TRUE(watch.isExpired());
    EXPECT_EQ(watch.getRemaining(), 0);
    watch.start();
    EXPECT_TRUE(watch.isExpired());
    EXPECT_EQ(watch.getRemaining(), 0);
}

TEST_F(MicroStopWatchTest, CountsOnlyTheRunningIntervals) {
    StopWatchImpl watch(&clock, 1, 0);
    watch.start();
    clock.ticks += 300;
    watch.stop();
    clock.ticks += 10000; // stopped: not counted
    EXPECT_EQ(watch.getElapsed(), 300);
    EXPECT_FALSE(watch.isRunning());
    watch.start();
    watch.start(); // starting a running watch changes nothing
    clock.ticks += 200;
    EXPECT_EQ(watch.getElapsed(), 500);
    EXPECT_FALSE(watch.isExpired());
    EXPECT_EQ(watch.getRemaining(), 500);
    clock.ticks += 500;
    EXPECT_TRUE(watch.isExpired());

    // reset restarts the count without stopping.
    watch.reset();
    clock.ticks += 40;
    EXPECT_TRUE(watch.isRunning());
    EXPECT_EQ(watch.getElapsed(), 40);
}

TEST_F(MicroStopWatchTest, SetElapsedAndTimeOutsInMillisecondsAndMicroseconds) {
    StopWatchImpl watch(&clock, 10, 0);
    watch.setElapsed(5, 0);
    EXPECT_FALSE(watch.isExpired());
    EXPECT_EQ(watch.getRemaining(), 5000);
    EXPECT_EQ(watch.getElapsed(), 5000);

    watch.setTimeout(1500, 250);
    EXPECT_EQ(watch.getTimeout(), 1500250u);
    // Beyond 2^32 microseconds the time-out is still kept exactly.
    watch.setTimeout(4294968u, 999);
    EXPECT_EQ(watch.getTimeout(), 4294968999ull);

    try {
        StopWatchImpl broken(nullptr, 0, 0);
        FAIL() << "no exception";
    } catch (const zeb::assert::AssertNotNullFailure& e) {
        EXPECT_EQ(e.variableName(), "pTimeProvider");
    }
}

TEST_F(MicroStopWatchTest, ProcessWideFormRunsOnThePerformanceCounter) {
    zeb::time::StopWatch watch(0, 0);
    EXPECT_TRUE(watch.isExpired());
    watch.setTimeout(60000, 0);
    watch.start();
    EXPECT_FALSE(watch.isExpired());
    EXPECT_GE(watch.getElapsed(), 0);
    EXPECT_TRUE(watch.isRunning());
}

TEST(RandomTest, GeneratorMatchesTheReferenceSequence) {
    zeb::math::Random seeded(5489);
    EXPECT_EQ(seeded.next(), 3499211612u);
    zeb::math::Random a(77), b(77);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(a.next(), b.next());
    }
    zeb::math::IRandom& shared = zeb::math::Random::instance();
    EXPECT_EQ(&shared, &zeb::math::Random::instance());
    shared.next();
}

namespace {
// Counts its destructions.
class CountedEvent : public zeb::lfsm::LEvent {
public:
    CountedEvent(std::int32_t id, int& deleted) : LEvent(id), m_deleted(deleted) {}
    ~CountedEvent() override { ++m_deleted; }

private:
    int& m_deleted;
};
} // namespace

TEST(LEventTest, LivesAsLongAsItsLastPointer) {
    int deleted = 0;
    auto* raw = new CountedEvent(4, deleted);
    EXPECT_EQ(raw->refCount(), 0);
    zeb::lfsm::LEventPtr first(raw);
    EXPECT_EQ(raw->refCount(), 1);
    {
        zeb::lfsm::LEventPtr second = first;
        EXPECT_EQ(second->getEventId(), 4);
        first.reset();
        EXPECT_EQ(deleted, 0);
    }
    EXPECT_EQ(deleted, 1);
}
