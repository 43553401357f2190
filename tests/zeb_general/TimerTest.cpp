#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <thread>
#include <vector>
#include <string>

#include "Base/Hw/Posix/Mailbox.h"
#include "Base/ZEBGeneral/Source/EventId.h"
#include "Base/ZEBGeneral/Source/MailServer.h"
#include "Base/ZEBGeneral/Source/OwnNode.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"
#include "Base/ZEBGeneral/Source/ZEBTimer.h"
#include "Base/ZEBGeneral/Source/ZEBTimerMail.h"
#include "Base/ZEBGeneral/Source/thread/SingletonMutexLocking.h"
#include "ZebGeneralTestSupport.h"

namespace {

using namespace std::chrono_literals;

// The owner of the timers: a registered mailbox the test reads.
class TimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        prepareNode();
        owner = ProcessIdent(knownTestProcessId(-5401), nextInstance++, ownNodeNumber());
        oshCreateMailbox(box, ZEBMail::mailSize(), 16, nullptr);
        MailServer::instance()->registerMailBox(owner, box);
    }
    // A timer on the heap: its thread lives until the program ends.
    ZEBTimer& makeTimer(bool continuous, std::int32_t id, std::int32_t period) {
        auto* timer = new ZEBTimer(owner, continuous, id);
        timer->setPeriod(period);
        oshStartAllProcesses();
        return *timer;
    }
    // The timer id of the next mail, or -999 when none came within the wait.
    std::int32_t nextTimerId(std::uint32_t waitMs) {
        ZEBMail mail;
        if (!oshReceiveMailTimeout(box, mail.image(), waitMs)) {
            return -999;
        }
        EXPECT_EQ(mail.getMsgId(), -1);
        ZEBTimerMail timerMail;
        timerMail.fromMail(mail);
        return timerMail.timerId();
    }
    // Waits (bounded) until the timer thread has taken up a start, or has ended a period.
    static bool becomesActive(ZEBTimer& timer, bool active = true) {
        auto end = std::chrono::steady_clock::now() + 5s;
        while (timer.isActive() != active) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    static inline std::int32_t nextInstance = 0;
    ProcessIdent owner;
    OSH_Mailbox box;
};

} // namespace

TEST_F(TimerTest, SingleShotMailsOnceWithItsId) {
    ZEBTimer& timer = makeTimer(false, 17, 30);
    auto t0 = std::chrono::steady_clock::now();
    timer.start();
    EXPECT_EQ(nextTimerId(5000), 17);
    EXPECT_GE(std::chrono::steady_clock::now() - t0, 25ms);
    EXPECT_EQ(nextTimerId(150), -999);
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(timer.startCount(), 1u);
    EXPECT_EQ(timer.stopCount(), 0u);
}

TEST_F(TimerTest, ContinuousMailsEveryPeriodUntilStopped) {
    ZEBTimer& timer = makeTimer(true, 5, 20);
    timer.start();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(nextTimerId(5000), 5);
    }
    timer.stop();
    EXPECT_FALSE(timer.isActive());
    // Whatever was sent before stop returned is in the box; nothing follows it.
    while (oshMailCount(box) > 0) {
        nextTimerId(0);
    }
    EXPECT_EQ(nextTimerId(120), -999);
    EXPECT_EQ(timer.stopCount(), 1u);
}

TEST_F(TimerTest, StopWhileWaitingReturnsPromptlyAndSendsNothing) {
    ZEBTimer& timer = makeTimer(false, 3, 60000);
    timer.start();
    ASSERT_TRUE(becomesActive(timer));
    auto t0 = std::chrono::steady_clock::now();
    timer.stop();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 2s);
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(nextTimerId(50), -999);
    EXPECT_EQ(timer.startCount(), 1u);
    EXPECT_EQ(timer.stopCount(), 1u);
    // Stopping an idle timer only counts.
    timer.stop();
    EXPECT_EQ(timer.stopCount(), 2u);
}

TEST_F(TimerTest, StopRightAfterStartStopsTheTimer) {
    ZEBTimer& timer = makeTimer(false, 4, 40);
    for (int i = 0; i < 20; ++i) {
        timer.start();
        timer.stop();
        EXPECT_FALSE(timer.isActive());
    }
    EXPECT_EQ(nextTimerId(150), -999);
    EXPECT_EQ(timer.startCount(), 20u);
    EXPECT_EQ(timer.stopCount(), 20u);
    // Still usable afterwards.
    timer.start();
    EXPECT_EQ(nextTimerId(5000), 4);
}

TEST_F(TimerTest, SecondStartWithinThePeriodRestartsAFullPeriod) {
    ZEBTimer& timer = makeTimer(false, 9, 300);
    timer.start();
    ASSERT_TRUE(becomesActive(timer));
    std::this_thread::sleep_for(100ms); // part of the first period passes
    auto restarted = std::chrono::steady_clock::now();
    timer.start();
    EXPECT_EQ(timer.startCount(), 2u);
    EXPECT_EQ(timer.stopCount(), 1u);
    EXPECT_EQ(nextTimerId(5000), 9);
    EXPECT_GE(std::chrono::steady_clock::now() - restarted, 280ms);
    EXPECT_EQ(nextTimerId(100), -999);
}

TEST_F(TimerTest, NewPeriodTakesEffectAndBadPeriodsAreRefused) {
    AssertRecorder asserts;
    ZEBTimer& timer = makeTimer(false, 1, 40);
    timer.setPeriod(0);
    timer.setPeriod(-5);
    EXPECT_EQ(asserts.countStartingWith("ZEBTimer.cpp"), 2);
    EXPECT_EQ(timer.period(), 40);
    timer.setPeriod(25);
    EXPECT_EQ(timer.period(), 25);
    timer.start();
    EXPECT_EQ(nextTimerId(5000), 1);
}

TEST_F(TimerTest, PrintAllListsEveryTimerInConstructionOrder) {
    ZEBTimer& a = makeTimer(true, 21, 1234);
    ZEBTimer& b = makeTimer(false, 22, 50);
    b.start();
    EXPECT_EQ(nextTimerId(5000), 22);
    // The single shot clears its active flag right after its mail went out.
    ASSERT_TRUE(becomesActive(b, false));
    LineSink sink;
    printAll(sink);
    char lineA[200];
    char lineB[200];
    std::snprintf(lineA, sizeof lineA, "%ld[parent]\t%ld[ms]\t%s\t%ld[id]\t%s\t%ld[start]\t%ld[stop]\n",
                  static_cast<long>(owner.processId()), 1234L, "Deactive", 21L, "Cont", 0L, 0L);
    std::snprintf(lineB, sizeof lineB, "%ld[parent]\t%ld[ms]\t%s\t%ld[id]\t%s\t%ld[start]\t%ld[stop]\n",
                  static_cast<long>(owner.processId()), 50L, "Deactive", 22L, "Single", 1L, 0L);
    int posA = -1;
    int posB = -1;
    for (int i = 0; i < static_cast<int>(sink.lines.size()); ++i) {
        posA = sink.lines[i] == lineA ? i : posA;
        posB = sink.lines[i] == lineB ? i : posB;
    }
    EXPECT_GE(posA, 0);
    EXPECT_GT(posB, posA);
    (void)a;
}

TEST_F(TimerTest, SetTimeoutRefusesNonPositiveAndKeepsTheDefaultPeriod) {
    AssertRecorder asserts;
    auto* timer = new ZEBTimer(owner, false, 31);
    EXPECT_EQ(timer->period(), 10000);
    for (std::int32_t bad : {0, -1, INT32_MIN}) {
        timer->setTimeout(bad);
        EXPECT_EQ(timer->period(), 10000) << bad;
    }
    EXPECT_EQ(asserts.countStartingWith("ZEBTimer.cpp"), 3);
    timer->setTimeout(1);
    EXPECT_EQ(timer->period(), 1);
    timer->setPeriod(250);
    EXPECT_EQ(timer->period(), 250);
}

TEST_F(TimerTest, TimerListHoldsEveryTimerAtTheEndInConstructionOrder) {
    std::vector<ZEBTimer*> made;
    for (std::int32_t id = 41; id < 44; ++id) {
        made.push_back(new ZEBTimer(owner, id % 2 == 0, id));
    }
    zeb::thread::SingletonMutexLocking::Guard lock;
    std::vector<ZEBTimer*> tail;
    for (ZEBTimer* timer : ZEBTimer::timerList()) {
        tail.push_back(timer);
    }
    ASSERT_GE(tail.size(), made.size());
    tail.erase(tail.begin(), tail.end() - static_cast<std::ptrdiff_t>(made.size()));
    EXPECT_EQ(tail, made);
}

TEST(TimerLockedStateTest, LockedOperationsLoseNoUpdateUnderContention) {
    std::uint32_t counter = 0;
    std::uint8_t flag = 0;
    constexpr int kThreads = 4;
    constexpr int kRounds = 20000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                ZEBTimer::lockedIncrement(counter);
                ZEBTimer::lockedWrite(flag, static_cast<std::uint8_t>(t + 1));
                std::uint8_t seen = ZEBTimer::lockedRead(flag);
                EXPECT_TRUE(seen >= 1 && seen <= kThreads);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(ZEBTimer::lockedRead(counter), static_cast<std::uint32_t>(kThreads * kRounds));
}

TEST(EventIdTest, ComposesNumberAndIndex) {
    EXPECT_EQ(composeEventId(7, 2), 131079);
    EXPECT_EQ(composeEventId(-5, 0), -5);
    EXPECT_EQ(composeEventId(-1, 1), 65535);
}
