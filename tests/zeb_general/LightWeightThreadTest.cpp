#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <string>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBGeneral/Source/Exception/GlobalSafetyActuationConfigurationProvider.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"
#include "Base/ZEBGeneral/Source/ZEBTimerMail.h"
#include "Base/ZEBGeneral/Source/thread/LightWeightThread.h"
#include "ThreadTestSupport.h"
#include "ZebGeneralTestSupport.h"

using namespace threadtest;
using zeb::thread::LightWeightThread;

namespace {

struct LightWeightThreadTest : ::testing::Test {
    void SetUp() override { prepareNode(); }
};

} // namespace

TEST_F(LightWeightThreadTest, InvokeRunsOnceAndWaitIdleReturnsWhenItIsDone) {
    auto* thread = new LightWeightThread(ZEBString("LwtA"), 20, 32768, 8);
    EXPECT_FALSE(thread->isCurrentThread()) << "before the thread has started";
    EXPECT_EQ(thread->getName(), ZEBString("LwtA"));
    thread->setPriority(31);
    EXPECT_EQ(thread->getPriority(), 31);
    oshStartAllProcesses();
    EXPECT_TRUE(thread->waitIdle()) << "idle: at once";

    Gate started, release;
    std::atomic<int> runs{0};
    std::atomic<bool> ownWaitIdle{true};
    std::atomic<bool> onThread{false};
    FunctionRunnable slow([&] {
        ++runs;
        onThread = thread->isCurrentThread();
        ownWaitIdle = thread->waitIdle();
        started.open();
        release.wait();
    });
    FunctionRunnable other([&] { ++runs; });
    thread->invoke(&slow);
    ASSERT_TRUE(started.wait());
    EXPECT_TRUE(thread->isBusy());
    try {
        thread->invoke(&other);
        FAIL() << "no exception";
    } catch (const zeb::exception::IllegalStateException& e) {
        EXPECT_STREQ(e.message(), "I'm busy");
    }
    release.open();
    EXPECT_TRUE(thread->waitIdle());
    EXPECT_FALSE(thread->isBusy());
    EXPECT_TRUE(onThread);
    EXPECT_FALSE(ownWaitIdle) << "the thread cannot wait for itself";

    thread->invoke(&other);
    EXPECT_TRUE(thread->waitIdle());
    EXPECT_EQ(runs.load(), 2);

    try {
        thread->invoke(nullptr);
        FAIL() << "no exception";
    } catch (const zeb::assert::AssertNotNullFailure& e) {
        EXPECT_EQ(e.variableName(), "r");
    }
}

TEST_F(LightWeightThreadTest, OnlyTheThreadReadsItsMailboxWithTheGivenTimeOuts) {
    auto* thread = new LightWeightThread(ZEBString("LwtB"), 20, 32768, 4);
    oshStartAllProcesses();

    ZEBMail outside;
    try {
        thread->receiveMail(outside, 0);
        FAIL() << "no exception";
    } catch (const zeb::exception::IllegalStateException& e) {
        EXPECT_STREQ(e.message(), "Only this thread may read messages.");
    }

    using Clock = std::chrono::steady_clock;
    Gate waiting;
    std::atomic<bool> immediate{true}, timed{true}, received{false};
    std::atomic<long long> immediateMs{-1}, timedMs{-1};
    std::atomic<std::int32_t> timerId{0};
    FunctionRunnable reader([&] {
        ZEBMail mail;
        auto t0 = Clock::now();
        immediate = thread->receiveMail(mail, 0);
        immediateMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
        t0 = Clock::now();
        timed = thread->receiveMail(mail, 100);
        timedMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
        waiting.open();
        received = thread->receiveMail(mail, 5000);
        ZEBTimerMail timerMail;
        timerMail.fromMail(mail);
        timerId = timerMail.timerId();
    });
    thread->invoke(&reader);
    ASSERT_TRUE(waiting.wait());
    ZEBMail mail;
    ZEBTimerMail(33).toMail(mail);
    thread->sendMail(mail);
    EXPECT_TRUE(thread->waitIdle());

    EXPECT_FALSE(immediate);
    EXPECT_LT(immediateMs.load(), 80);
    EXPECT_FALSE(timed);
    EXPECT_GE(timedMs.load(), 95);
    EXPECT_TRUE(received);
    EXPECT_EQ(timerId.load(), 33);
}

TEST_F(LightWeightThreadTest, ThrowingRunnableReleasesWaitersBeforeTheThreadDies) {
    AssertRecorder asserts;
    auto& provider = zeb::exception::GlobalSafetyActuationConfigurationProvider::instance();
    provider.resetForTest();
    provider.setConfiguration(zeb::exception::SafetyActuationConfiguration(true, true));
    auto* thread = new LightWeightThread(ZEBString("LwtC"), 20, 32768, 4);
    provider.resetForTest();
    oshStartAllProcesses();

    FunctionRunnable failing([] { throw std::runtime_error("lwt"); });
    thread->invoke(&failing);
    EXPECT_TRUE(thread->waitIdle());
    EXPECT_FALSE(thread->isBusy());
    // The default handler reports the thread; without a system registry the event cannot
    // be published, which is reported too, and the rest of the report still follows.
    const auto end = std::chrono::steady_clock::now() + kBound;
    // The ident line is the last one of the report.
    while (asserts.countStartingWith("DefaultExceptionHandler.cpp(PID:") == 0 &&
           std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(asserts.has("DefaultExceptionHandler.cpp(StdE: lwt )"));
    EXPECT_TRUE(asserts.has("DefaultExceptionHandler.cpp(Name: LwtC)"));
}
