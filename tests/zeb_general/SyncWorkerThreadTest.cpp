#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBGeneral/Source/SyncProcess.h"
#include "Base/ZEBGeneral/Source/thread/ZEBSyncWorkerThread.h"
#include "CanNodeSupport.h"
#include "ThreadTestSupport.h"

using namespace std::chrono_literals;
using zeb::thread::ZEBSyncWorkerThread;

namespace {

// Group 1, so that the group-0 tests of the same program keep their own master; the cycle
// time is always group 0's.
constexpr std::int32_t kGroup = 1;

// Logs each step it is given, with the time it came.
class StepLog : public zeb::thread::ISyncRunnable {
public:
    void initEntry() override { add("initEntry"); }
    void initExecute() override { add("initExecute"); }
    void runEntry() override { add("runEntry"); }
    void runExecute() override { add("runExecute"); }
    void postRunExecute() override { add("postRunExecute"); }

    std::vector<std::string> steps() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_steps;
    }
    std::vector<std::chrono::steady_clock::time_point> timesOf(const std::string& step) {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::chrono::steady_clock::time_point> out;
        for (std::size_t i = 0; i < m_steps.size(); ++i) {
            if (m_steps[i] == step) {
                out.push_back(m_times[i]);
            }
        }
        return out;
    }
    std::size_t count(const std::string& step) { return timesOf(step).size(); }
    std::atomic<bool> calledOnOwnThread{true};
    const zeb::thread::IThread* pThread = nullptr;

private:
    void add(const char* step) {
        if (pThread != nullptr && !pThread->isCurrentThread()) {
            calledOnOwnThread = false;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_steps.emplace_back(step);
        m_times.push_back(std::chrono::steady_clock::now());
    }
    std::mutex m_mutex;
    std::vector<std::string> m_steps;
    std::vector<std::chrono::steady_clock::time_point> m_times;
};

std::vector<std::string> tail(const std::vector<std::string>& v, std::size_t from) {
    return std::vector<std::string>(v.begin() + static_cast<std::ptrdiff_t>(std::min(from, v.size())),
                                    v.end());
}

} // namespace

// The sync group is process-wide, so the whole life of one thread is one test: init phase
// under a master that has not started the group, the run phase, a late runnable, and the
// thread object's end.
TEST(SyncWorkerThreadTest, FollowsTheMastersCycleAndGivesLateRunnablesTheWholeCycle) {
    cantest::startNode(0, cantest::netNameFor(getpid()));
    cantest::knownProcess(540, "SyncMaster_B");
    cantest::knownProcess(541, "SyncWorker_B");
    auto* master = new cantest::MailCatcher(540, "SyncMaster_B");
    threadtest::SyncMasterStandIn<cantest::MailCatcher> syncMaster(*master, master->processIdent(), kGroup);
    setCycleTime(50, 0);
    auto* worker = new ZEBSyncWorkerThread(541, 0, 20, 16384, 10, "SyncWorker_B", kGroup);
    EXPECT_EQ(worker->getCycleTime(), 50);
    EXPECT_FALSE(worker->isCurrentThread()) << "before the first hook";
    EXPECT_FALSE(worker->isBusy());

    StepLog first;
    first.pThread = worker;
    worker->start(&first);
    EXPECT_TRUE(worker->isBusy());
    try {
        worker->start(&first);
        ADD_FAILURE() << "no exception";
    } catch (const zeb::exception::IllegalStateException& e) {
        EXPECT_NE(std::string(e.what()).find("I'm busy"), std::string::npos) << e.what();
    }
    try {
        worker->start(nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const zeb::assert::AssertNotNullFailure& e) {
        EXPECT_EQ(e.variableName(), "r");
    }
    zeb::test::startCreatedThreads();

    // Init phase: registration, init entry, init execute every 100 ms.
    ASSERT_TRUE(syncMaster.awaitMembers(1));
    EXPECT_TRUE(syncMaster.isMember(541));
    ASSERT_TRUE(cantest::eventually([&] { return first.count("initExecute") >= 4; }));
    auto inits = first.timesOf("initExecute");
    for (std::size_t i = 1; i < inits.size(); ++i) {
        EXPECT_GE(inits[i] - inits[i - 1], 90ms);
    }
    EXPECT_EQ(first.steps().front(), "initEntry");
    EXPECT_EQ(first.count("runEntry"), 0u);

    // Run phase: run entry once, then run and post-run alternating, one pair per cycle.
    startSync(kGroup);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(syncMaster.cycle());
    }
    const auto firstSteps = first.steps();
    const std::size_t runFrom = 1 + first.count("initExecute");
    EXPECT_EQ(tail(firstSteps, runFrom),
              (std::vector<std::string>{"runEntry", "runExecute", "postRunExecute", "runExecute",
                                        "postRunExecute", "runExecute", "postRunExecute"}));
    EXPECT_TRUE(first.calledOnOwnThread.load());

    // A runnable handed over mid-run goes through init and run entry on the next hooks.
    worker->finish();
    EXPECT_FALSE(worker->isBusy());
    worker->finish(); // harmless when idle
    const std::size_t firstCount = first.steps().size();
    StepLog late;
    late.pThread = worker;
    worker->start(&late);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(syncMaster.cycle());
    }
    EXPECT_EQ(first.steps().size(), firstCount) << "nothing after finish";
    const auto lateSteps = late.steps();
    ASSERT_GE(lateSteps.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(lateSteps.begin(), lateSteps.begin() + 3),
              (std::vector<std::string>{"initEntry", "initExecute", "runEntry"}));
    const auto runs = tail(lateSteps, 3);
    const std::size_t firstRun = std::find(runs.begin(), runs.end(), "runExecute") - runs.begin();
    ASSERT_LT(firstRun, runs.size());
    for (std::size_t i = firstRun; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i], (i - firstRun) % 2 == 0 ? "runExecute" : "postRunExecute") << i;
    }

    // The thread object's end takes the runnable back; the process goes on answering.
    delete worker;
    const std::size_t lateCount = late.steps().size();
    ASSERT_TRUE(syncMaster.cycle());
    ASSERT_TRUE(syncMaster.cycle());
    EXPECT_EQ(late.steps().size(), lateCount);
}
