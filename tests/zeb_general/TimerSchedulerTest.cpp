#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "Base/Hw/Posix/Mailbox.h"
#include "Base/ZEBGeneral/Source/MailServer.h"
#include "Base/ZEBGeneral/Source/OsShell.h"
#include "Base/ZEBGeneral/Source/OwnNode.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"
#include "Base/ZEBGeneral/Source/ZEBTimerMail.h"
#include "Base/ZEBGeneral/Source/thread/TimerScheduler.h"
#include "Base/ZEBGeneral/Source/thread/ZEBTimerFactory.h"
#include "ZebGeneralTestSupport.h"

using zeb::thread::TimerScheduler;

namespace {

// The scheduler is driven step by step from the test thread on a clock the test moves, so
// every case is exact; the receivers are registered mailboxes the test reads.
struct TimerSchedulerTest : ::testing::Test {
    void SetUp() override {
        prepareNode();
        for (int i = 0; i < 2; ++i) {
            receivers[i] = ProcessIdent(knownTestProcessId(-5631 - i), nextInstance++, ownNodeNumber());
            oshCreateMailbox(boxes[i], ZEBMail::mailSize(), 32, nullptr);
            MailServer::instance()->registerMailBox(receivers[i], boxes[i]);
        }
    }

    void startClockAt(std::uint32_t ticks) {
        clock = ticks;
        scheduler =
            std::make_unique<TimerScheduler>(zeb::hw::OsShell::instance(), [this] { return clock.load(); });
    }

    // Runs steps until the scheduler mailbox is empty (each taken request is one step).
    void takeRequests(int count) {
        for (int i = 0; i < count; ++i) {
            scheduler->step();
        }
    }

    // Timer ids mailed to receiver r so far, as "<id>".
    std::vector<std::int32_t> mailedIds(int r) {
        std::vector<std::int32_t> ids;
        ZEBMail mail;
        while (oshTryReceiveMail(boxes[r], mail.image())) {
            ZEBTimerMail timerMail;
            timerMail.fromMail(mail);
            EXPECT_EQ(mail.getMsgId(), -1);
            ids.push_back(timerMail.timerId());
        }
        return ids;
    }

    static inline std::int32_t nextInstance = 0;
    ProcessIdent receivers[2];
    OSH_Mailbox boxes[2];
    std::atomic<std::uint32_t> clock{0};
    std::unique_ptr<TimerScheduler> scheduler;
};

using Ids = std::vector<std::int32_t>;

} // namespace

TEST_F(TimerSchedulerTest, ZeroMillisecondsFiresAfterOneTickOnce) {
    startClockAt(1000);
    scheduler->schedule(&receivers[0], 0, 1, 7);
    takeRequests(1);
    ASSERT_EQ(scheduler->pendingEntries().size(), 1u);
    EXPECT_EQ(scheduler->pendingEntries()[0].due, 1001u);
    scheduler->step(); // the wait ends at the same tick: nothing is due yet
    EXPECT_EQ(mailedIds(0), Ids{});
    clock = 1001;
    scheduler->step();
    EXPECT_EQ(mailedIds(0), Ids{7});
    EXPECT_TRUE(scheduler->pendingEntries().empty());
}

TEST_F(TimerSchedulerTest, EqualDueTimesFireInRequestOrderAndDuplicatesAreDropped) {
    startClockAt(0);
    scheduler->schedule(&receivers[0], 50, 1, 1);
    scheduler->schedule(&receivers[1], 50, 1, 2);
    scheduler->schedule(&receivers[0], 50, 1, 3);
    scheduler->schedule(&receivers[0], 20, 1, 1); // same receiver and id: dropped
    scheduler->schedule(&receivers[1], 50, 1, 1); // other receiver, same id: its own timer
    takeRequests(5);
    EXPECT_EQ(scheduler->pendingEntries().size(), 4u);
    clock = 50;
    scheduler->step();
    EXPECT_EQ(mailedIds(0), (Ids{1, 3}));
    EXPECT_EQ(mailedIds(1), (Ids{2, 1}));

    // Once fired, the same receiver and id may be scheduled again.
    scheduler->schedule(&receivers[0], 10, 1, 1);
    takeRequests(1);
    clock = 60;
    scheduler->step();
    EXPECT_EQ(mailedIds(0), Ids{1});
}

TEST_F(TimerSchedulerTest, HeldUpPeriodicTimerIsReArmedFromNowNotCaughtUp) {
    startClockAt(0);
    scheduler->schedule(&receivers[0], 100, 0, 4);
    takeRequests(1);
    clock = 450; // mails held up for 350 ms past the due time
    scheduler->step();
    EXPECT_EQ(mailedIds(0), Ids{4}) << "one mail, not one per missed period";
    ASSERT_EQ(scheduler->pendingEntries().size(), 1u);
    EXPECT_EQ(scheduler->pendingEntries()[0].due, 550u);
    clock = 550;
    scheduler->step();
    EXPECT_EQ(mailedIds(0), Ids{4});
    EXPECT_EQ(scheduler->pendingEntries()[0].due, 650u) << "on time: next period from the old due time";
}

TEST_F(TimerSchedulerTest, RequestsAreTakenBeforeDueTimersFire) {
    startClockAt(0);
    scheduler->schedule(&receivers[0], 10, 1, 1);
    takeRequests(1);
    clock = 20;
    scheduler->schedule(&receivers[0], 5, 1, 2);
    scheduler->step(); // takes the request, fires nothing
    EXPECT_EQ(mailedIds(0), Ids{});
    EXPECT_EQ(scheduler->pendingEntries().size(), 2u);
    clock = 25;
    scheduler->step();
    EXPECT_EQ(mailedIds(0), (Ids{1, 2}));
}

TEST_F(TimerSchedulerTest, CancelledPeriodicTimerStopsAndUnknownCancelChangesNothing) {
    startClockAt(0);
    scheduler->schedule(&receivers[0], 10, 0, 9);
    scheduler->schedule(&receivers[1], 10, 0, 9);
    takeRequests(2);
    for (std::uint32_t t = 10; t <= 30; t += 10) {
        clock = t;
        scheduler->step();
    }
    EXPECT_EQ(mailedIds(0), (Ids{9, 9, 9}));
    EXPECT_EQ(mailedIds(1), (Ids{9, 9, 9}));

    scheduler->cancelTimer(&receivers[0], 9);
    scheduler->cancelTimer(&receivers[0], 77); // not pending
    takeRequests(2);
    ASSERT_EQ(scheduler->pendingEntries().size(), 1u);
    for (std::uint32_t t = 40; t <= 60; t += 10) {
        clock = t;
        scheduler->step();
    }
    EXPECT_EQ(mailedIds(0), Ids{}) << "no mail after the cancel";
    EXPECT_EQ(mailedIds(1), (Ids{9, 9, 9}));
}

TEST_F(TimerSchedulerTest, TickWrapKeepsDueOrderAndDoesNotFireEarly) {
    startClockAt(0xFFFFFFFFu - 19);               // wraps 20 ms from now
    scheduler->schedule(&receivers[0], 40, 1, 2); // due after the wrap
    scheduler->schedule(&receivers[0], 10, 1, 1); // due before it
    takeRequests(2);
    auto pending = scheduler->pendingEntries();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].id, 1);
    EXPECT_EQ(pending[1].id, 2);
    EXPECT_EQ(pending[1].due, 20u);

    clock = 0xFFFFFFFFu - 9;
    scheduler->step();
    EXPECT_EQ(mailedIds(0), Ids{1}) << "the post-wrap timer is not taken for overdue";
    clock = 5;
    scheduler->step();
    EXPECT_EQ(mailedIds(0), Ids{});
    clock = 20;
    scheduler->step();
    EXPECT_EQ(mailedIds(0), Ids{2});
}

TEST_F(TimerSchedulerTest, NegativePeriodIsRefusedWithAnAssertion) {
    AssertRecorder asserts;
    startClockAt(0);
    scheduler->schedule(&receivers[0], -5, 0, 3);
    EXPECT_EQ(asserts.size(), 1u);
    scheduler->schedule(&receivers[0], 5, 1, 4);
    takeRequests(1); // only the valid request reached the mailbox
    ASSERT_EQ(scheduler->pendingEntries().size(), 1u);
    EXPECT_EQ(scheduler->pendingEntries()[0].id, 4);
}

TEST_F(TimerSchedulerTest, FactoryTimersTurnStartAndStopIntoRequests) {
    startClockAt(0);
    zeb::thread::ZEBTimerFactory factory(scheduler.get());
    auto plain = factory.createTimer();
    EXPECT_TRUE(plain->isPeriodic());
    EXPECT_EQ(plain->id(), 0);

    auto timer = factory.createTimer(receivers[1], false, 12);
    EXPECT_FALSE(timer->isPeriodic());
    timer->setTimeout(30);
    timer->start();
    takeRequests(1);
    clock = 30;
    scheduler->step();
    EXPECT_EQ(mailedIds(1), Ids{12});

    timer->setPeriodic(true);
    timer->start();
    timer->stop();
    takeRequests(2);
    EXPECT_TRUE(scheduler->pendingEntries().empty());
}

TEST_F(TimerSchedulerTest, ProcessWideSchedulerMailsOnItsOwnThread) {
    auto timer = zeb::thread::ZEBTimerFactory::instance().createTimer(receivers[0], false, 21);
    oshStartAllProcesses();
    timer->setTimeout(5);
    timer->start();
    ZEBMail mail;
    ASSERT_TRUE(oshReceiveMailTimeout(boxes[0], mail.image(), 5000));
    ZEBTimerMail timerMail;
    timerMail.fromMail(mail);
    EXPECT_EQ(timerMail.timerId(), 21);
}
