#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>

#include "Base/ZEBGeneral/Source/SyncProcess.h"
#include "CanNodeSupport.h"
#include "ThreadTestSupport.h"

namespace {

using namespace std::chrono_literals;

class Member : public SyncProcess {
public:
    Member() : SyncProcess(531, 20, 16384, 10, "SyncMember_A", 0) {}
    void initExecute() override { ++inits; }
    void runExecute() override {
        oshSleep(4);
        ++runs;
    }
    void postRunExecute() override { ++postRuns; }
    std::atomic<int> inits{0};
    std::atomic<int> runs{0};
    std::atomic<int> postRuns{0};
};

} // namespace

TEST(SyncProcessTest, MembersWaitForStartThenRunPerPulseAndWarmUpBeforeKeepingMaxima) {
    cantest::startNode(0, cantest::netNameFor(getpid()));
    cantest::knownProcess(530, "SyncMaster_A");
    cantest::knownProcess(531, "SyncMember_A");
    auto* master = new cantest::MailCatcher(530, "SyncMaster_A");
    auto* member = new Member();
    AssertRecorder asserts;
    threadtest::SyncMasterStandIn<cantest::MailCatcher> syncMaster(*master, master->processIdent(), 0);
    registerSyncMaster(master->processIdent(), 0);
    EXPECT_EQ(asserts.size(), 1u);
    setCycleTime(50, 0);
    EXPECT_EQ(cycleTime(0), 50);
    zeb::test::startCreatedThreads();

    ASSERT_TRUE(syncMaster.awaitMembers(1));
    EXPECT_TRUE(syncMaster.isMember(531));
    // Not started: the member stays in its init phase.
    ASSERT_TRUE(cantest::eventually([&] { return member->inits.load() >= 3; }));
    EXPECT_EQ(member->runs.load(), 0);

    startSync(0);
    const auto started = std::chrono::steady_clock::now();
    int cycles = 0;
    // Well inside the warm-up: last and average follow, the maxima stay 0.
    while (std::chrono::steady_clock::now() - started < 1200ms) {
        ASSERT_TRUE(syncMaster.cycle());
        ++cycles;
    }
    EXPECT_GE(member->lastRunTime(), 3u);
    EXPECT_GE(member->averageRunTime(), 1);
    EXPECT_EQ(member->maxRunTime(), 0u);
    EXPECT_EQ(member->maxPostRunTime(), 0u);
    EXPECT_EQ(member->postRuns.load(), cycles);
    // Past the warm-up the maxima count.
    while (std::chrono::steady_clock::now() - started < 2600ms) {
        ASSERT_TRUE(syncMaster.cycle());
    }
    ASSERT_TRUE(syncMaster.cycle());
    EXPECT_GE(member->maxRunTime(), 3u);
    member->resetStatistics();
    EXPECT_EQ(member->maxRunTime(), 0u);
    EXPECT_EQ(member->averageRunTime(), 0);
}
