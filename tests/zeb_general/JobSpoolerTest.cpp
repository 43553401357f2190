#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <vector>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBGeneral/Source/event/CompletionEvent.h"
#include "Base/ZEBGeneral/Source/job/JobEvents.h"
#include "Base/ZEBGeneral/Source/job/JobListenerFactory.h"
#include "Base/ZEBGeneral/Source/job/JobSpooler.h"
#include "Base/ZEBGeneral/Source/job/SystemJobIdGenerator.h"
#include "Base/ZEBGeneral/Source/thread/WorkerThreadPool.h"
#include "ContextThreadSupport.h"
#include "ThreadTestSupport.h"
#include "ZebGeneralTestSupport.h"

using namespace zeb::job;
using ctxtest::ThreadedEventService;
using ctxtest::ThreadedTimerService;
using threadtest::FunctionRunnable;
using threadtest::Gate;

namespace {

// Logs the reports as "done 3", "timeout 3 running", "timeout 3 waiting", "canceled 3" and
// whether each came on the context's thread.
class RecordingListener : public IJobListener {
public:
    explicit RecordingListener(ThreadedEventService& service) : m_service(service) {}
    void jobCompleted(std::int32_t id) override { add("done " + std::to_string(id)); }
    void jobTimedOut(std::int32_t id, bool running) override {
        add("timeout " + std::to_string(id) + (running ? " running" : " waiting"));
    }
    void jobCanceled(std::int32_t id) override { add("canceled " + std::to_string(id)); }

    bool waitFor(const std::string& entry) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, ctxtest::kBound,
                                  [&] { return std::find(log.begin(), log.end(), entry) != log.end(); });
    }
    bool waitForCount(std::size_t n) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, ctxtest::kBound, [&] { return log.size() >= n; });
    }
    std::vector<std::string> snapshot() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return log;
    }
    std::atomic<int> foreignThreadCalls{0};

private:
    void add(const std::string& entry) {
        if (!m_service.isContextThread()) {
            ++foreignThreadCalls;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        log.push_back(entry);
        m_changed.notify_all();
    }
    ThreadedEventService& m_service;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> log;
};

// Counts ids from 1 so that the tests can name jobs.
class CountingIds : public IJobIdGenerator {
public:
    std::int32_t nextId() override { return ++m_last; }

private:
    std::atomic<std::int32_t> m_last{0};
};

// Pools are never destroyed: their threads live until the program ends.
zeb::thread::WorkerThreadPool& startedPool(std::uint32_t size) {
    auto* pool = new zeb::thread::WorkerThreadPool(size, size);
    oshStartAllProcesses();
    return *pool;
}

struct JobSpoolerTest : ::testing::Test {
    void SetUp() override { prepareNode(); }

    std::shared_ptr<zeb::thread::IRunnable> job(std::function<void()> body) {
        return std::make_shared<FunctionRunnable>(std::move(body));
    }
    // A job that logs its name and then waits at the gate.
    std::shared_ptr<zeb::thread::IRunnable> loggingJob(const std::string& name, Gate* pGate = nullptr) {
        return job([this, name, pGate] {
            {
                std::lock_guard<std::mutex> lock(runMutex);
                runOrder.push_back(name);
            }
            if (pGate != nullptr) {
                pGate->wait();
            }
        });
    }
    std::vector<std::string> ran() {
        std::lock_guard<std::mutex> lock(runMutex);
        return runOrder;
    }

    ThreadedEventService service;
    ThreadedTimerService timers{service};
    CountingIds ids;
    std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>(service);
    std::mutex runMutex;
    std::vector<std::string> runOrder;
};

} // namespace

TEST_F(JobSpoolerTest, HigherPriorityStartsFirstAndEqualPrioritiesInSubmissionOrder) {
    auto& pool = startedPool(2);
    JobSpooler spooler(&service, &timers, &pool, &ids, 1, 10);
    Gate first;
    spooler.submit(loggingJob("first", &first), 0, listener);
    spooler.submit(loggingJob("low-a"), 0, 10, listener);
    spooler.submit(loggingJob("high"), 0, 20, listener);
    spooler.submit(loggingJob("low-b"), 0, 10, listener);
    // All four are queued in the context before the first job may end.
    ASSERT_TRUE(service.runAndWait([] {}));
    first.open();
    ASSERT_TRUE(listener->waitForCount(4));
    EXPECT_EQ(ran(), (std::vector<std::string>{"first", "high", "low-a", "low-b"}));
    EXPECT_EQ(listener->snapshot(), (std::vector<std::string>{"done 1", "done 3", "done 2", "done 4"}));
    EXPECT_EQ(listener->foreignThreadCalls.load(), 0);
    EXPECT_EQ(timers.scheduledCount(), 0) << "time-out 0 schedules nothing";
}

TEST_F(JobSpoolerTest, JobTimedOutWhileWaitingNeverRunsAndCannotBeCanceled) {
    auto& pool = startedPool(1);
    JobSpooler spooler(&service, &timers, &pool, &ids, 1, 10);
    Gate blocker;
    const auto blockerId = spooler.submit(loggingJob("blocker", &blocker), 0, listener);
    const auto lateId = spooler.submit(loggingJob("late"), 20, listener);
    ASSERT_TRUE(listener->waitFor("timeout " + std::to_string(lateId) + " waiting"));
    EXPECT_FALSE(spooler.cancel(lateId));
    blocker.open();
    ASSERT_TRUE(listener->waitFor("done " + std::to_string(blockerId)));
    ASSERT_TRUE(service.runAndWait([] {}));
    EXPECT_EQ(ran(), (std::vector<std::string>{"blocker"}));
    EXPECT_EQ(listener->snapshot().size(), 2u);
}

TEST_F(JobSpoolerTest, JobRunningAtItsTimeOutIsReportedAndStillCompletes) {
    auto& pool = startedPool(1);
    JobSpooler spooler(&service, &timers, &pool, &ids, 1, 10);
    Gate release;
    const auto id = spooler.submit(loggingJob("slow", &release), 20, listener);
    ASSERT_TRUE(listener->waitFor("timeout " + std::to_string(id) + " running"));
    EXPECT_FALSE(spooler.cancel(id)) << "a running job cannot be canceled";
    release.open();
    ASSERT_TRUE(listener->waitFor("done " + std::to_string(id)));
    EXPECT_EQ(listener->snapshot(), (std::vector<std::string>{"timeout " + std::to_string(id) + " running",
                                                              "done " + std::to_string(id)}));
}

TEST_F(JobSpoolerTest, CancelWithdrawsAWaitingJobAndTellsItsListenerInTheContext) {
    auto& pool = startedPool(1);
    JobSpooler spooler(&service, &timers, &pool, &ids, 1, 10);
    Gate blocker;
    const auto blockerId = spooler.submit(loggingJob("blocker", &blocker), 0, listener);
    const auto waitingId = spooler.submit(loggingJob("waiting"), 0, listener);
    ASSERT_TRUE(service.runAndWait([] {}));
    EXPECT_TRUE(spooler.cancel(waitingId));
    EXPECT_FALSE(spooler.cancel(waitingId)) << "only once";
    EXPECT_FALSE(spooler.cancel(9999)) << "never issued";
    ASSERT_TRUE(listener->waitFor("canceled " + std::to_string(waitingId)));
    // Called in the context itself, the listener hears of it before cancel returns.
    std::int32_t inContextId = -1;
    bool canceled = false;
    std::size_t logSizeAtReturn = 0;
    ASSERT_TRUE(service.runAndWait([&] {
        inContextId = spooler.submit(loggingJob("in-context"), 0, listener);
        canceled = spooler.cancel(inContextId);
        logSizeAtReturn = listener->snapshot().size();
    }));
    EXPECT_TRUE(canceled);
    EXPECT_EQ(logSizeAtReturn, 2u);
    blocker.open();
    ASSERT_TRUE(listener->waitFor("done " + std::to_string(blockerId)));
    EXPECT_EQ(ran(), (std::vector<std::string>{"blocker"}));
    EXPECT_EQ(listener->foreignThreadCalls.load(), 0);
}

TEST_F(JobSpoolerTest, AThrowingJobCompletesAndDoesNotBlockTheSpooler) {
    auto& pool = startedPool(1);
    JobSpooler spooler(&service, &timers, &pool, &ids, 1, 10);
    const auto badId = spooler.submit(job([] { throw std::runtime_error("broken job"); }), 0, listener);
    const auto nextId = spooler.submit(loggingJob("next"), 0, listener);
    ASSERT_TRUE(listener->waitFor("done " + std::to_string(nextId)));
    EXPECT_EQ(listener->snapshot(),
              (std::vector<std::string>{"done " + std::to_string(badId), "done " + std::to_string(nextId)}));
    // The thread goes back once the completion has been handled.
    ASSERT_TRUE(service.runAndWait([] {}));
    EXPECT_EQ(pool.getCheckedOutCount(), 0u);
}

TEST_F(JobSpoolerTest, TheSmallerOfPoolAndLimitBoundsTheRunningJobs) {
    std::atomic<int> running{0};
    std::atomic<int> peak{0};
    auto counted = [&] {
        return job([&] {
            const int now = ++running;
            int seen = peak.load();
            while (now > seen && !peak.compare_exchange_weak(seen, now)) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            --running;
        });
    };
    struct Case {
        std::uint32_t poolSize;
        std::int32_t limit;
        int expectedPeak;
    };
    for (const Case c : {Case{1, 2, 1}, Case{3, 2, 2}}) {
        running = 0;
        peak = 0;
        auto& pool = startedPool(c.poolSize);
        auto caseListener = std::make_shared<RecordingListener>(service);
        JobSpooler spooler(&service, &timers, &pool, &ids, c.limit, 10);
        for (int i = 0; i < 6; ++i) {
            spooler.submit(counted(), 0, caseListener);
        }
        ASSERT_TRUE(caseListener->waitForCount(6)) << c.poolSize;
        EXPECT_LE(peak.load(), c.expectedPeak) << c.poolSize;
        ASSERT_TRUE(service.runAndWait([] {}));
    }
}

TEST_F(JobSpoolerTest, LimitZeroKeepsEveryJobWaitingUntilItsTimeOut) {
    auto& pool = startedPool(1);
    JobSpooler spooler(&service, &timers, &pool, &ids, 0, 10);
    const auto id = spooler.submit(loggingJob("never"), 20, listener);
    ASSERT_TRUE(listener->waitFor("timeout " + std::to_string(id) + " waiting"));
    EXPECT_TRUE(ran().empty());
}

TEST_F(JobSpoolerTest, TwoSpoolersOnOneServiceIgnoreEachOthersEvents) {
    auto& poolA = startedPool(1);
    auto& poolB = startedPool(1);
    JobSpooler a(&service, &timers, &poolA, &ids, 1, 10);
    JobSpooler b(&service, &timers, &poolB, &ids, 1, 10);
    auto listenerB = std::make_shared<RecordingListener>(service);
    Gate gateA;
    const auto idA = a.submit(loggingJob("a", &gateA), 20, listener);
    const auto idB = b.submit(loggingJob("b"), 0, listenerB);
    ASSERT_TRUE(listenerB->waitFor("done " + std::to_string(idB)));
    ASSERT_TRUE(listener->waitFor("timeout " + std::to_string(idA) + " running"));
    gateA.open();
    ASSERT_TRUE(listener->waitFor("done " + std::to_string(idA)));
    EXPECT_EQ(listenerB->snapshot(), (std::vector<std::string>{"done " + std::to_string(idB)}));
    EXPECT_EQ(listener->snapshot().size(), 2u);
}

TEST_F(JobSpoolerTest, NullArgumentsAreRefusedByName) {
    auto& pool = startedPool(1);
    auto expectNull = [](const std::function<void()>& call, const std::string& name) {
        try {
            call();
            ADD_FAILURE() << "no exception for " << name;
        } catch (const zeb::assert::AssertNotNullFailure& e) {
            EXPECT_EQ(e.variableName(), name);
        }
    };
    expectNull([&] { JobSpooler s(nullptr, &timers, &pool, &ids, 1, 1); }, "pEventService");
    expectNull([&] { JobSpooler s(&service, nullptr, &pool, &ids, 1, 1); }, "pTimerService");
    expectNull([&] { JobSpooler s(&service, &timers, nullptr, &ids, 1, 1); }, "pThreadPool");
    expectNull([&] { JobSpooler s(&service, &timers, &pool, nullptr, 1, 1); }, "pJobIdGenerator");
    JobSpooler spooler(&service, &timers, &pool, &ids, 1, 10);
    expectNull([&] { spooler.submit(nullptr, 0, listener); }, "spJob");
    expectNull([&] { spooler.submit(loggingJob("x"), 0, nullptr); }, "spListener");
    EXPECT_EQ(ids.nextId(), 1) << "no id is used by a refused submit";
}

TEST(SystemJobIdGeneratorTest, ConcurrentCallersNeverShareAnId) {
    auto& generator = SystemJobIdGenerator::instance();
    EXPECT_EQ(&generator, &SystemJobIdGenerator::instance());
    std::vector<std::vector<std::int32_t>> got(4);
    std::vector<std::thread> threads;
    for (auto& v : got) {
        threads.emplace_back([&v, &generator] {
            for (int i = 0; i < 1000; ++i) {
                v.push_back(generator.nextId());
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    std::set<std::int32_t> all;
    for (const auto& v : got) {
        all.insert(v.begin(), v.end());
    }
    EXPECT_EQ(all.size(), 4000u);
}
