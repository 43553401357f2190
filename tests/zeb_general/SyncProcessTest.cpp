#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>

#include "Base/ZEBGeneral/Source/SyncProcess.h"
#include "CanNodeSupport.h"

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

// Pulses until the member answers: a member that is not waiting at the pulse misses it.
bool cycle(cantest::MailCatcher& master) {
    for (int attempt = 0; attempt < 250; ++attempt) {
        pulseSync(0);
        ZEBMail mail;
        if (master.next(mail, 20ms)) {
            if (mail.getMsgId() != SyncReadyMail::kMessageId) {
                return false;
            }
            for (int second = 0; second < 250; ++second) {
                pulsePostRun(0);
                if (master.next(mail, 20ms)) {
                    return mail.getMsgId() == PostRunReadyMail::kMessageId;
                }
            }
            return false;
        }
    }
    return false;
}

} // namespace

TEST(SyncProcessTest, MembersWaitForStartThenRunPerPulseAndWarmUpBeforeKeepingMaxima) {
    cantest::startNode(0, cantest::netNameFor(getpid()));
    cantest::knownProcess(530, "SyncMaster_A");
    cantest::knownProcess(531, "SyncMember_A");
    auto* master = new cantest::MailCatcher(530, "SyncMaster_A");
    auto* member = new Member();
    AssertRecorder asserts;
    registerSyncMaster(master->processIdent(), 0);
    registerSyncMaster(master->processIdent(), 0);
    EXPECT_EQ(asserts.size(), 1u);
    setCycleTime(50, 0);
    EXPECT_EQ(cycleTime(0), 50);
    zeb::test::startCreatedThreads();

    ZEBMail mail;
    ASSERT_TRUE(master->next(mail));
    EXPECT_EQ(mail.getMsgId(), SyncRegisterMail::kMessageId);
    EXPECT_EQ(mail.getSender().processId(), 531);
    // Not started: the member stays in its init phase.
    ASSERT_TRUE(cantest::eventually([&] { return member->inits.load() >= 3; }));
    EXPECT_EQ(member->runs.load(), 0);

    startSync(0);
    const auto started = std::chrono::steady_clock::now();
    int cycles = 0;
    // Well inside the warm-up: last and average follow, the maxima stay 0.
    while (std::chrono::steady_clock::now() - started < 1200ms) {
        ASSERT_TRUE(cycle(*master));
        ++cycles;
    }
    EXPECT_GE(member->lastRunTime(), 3u);
    EXPECT_GE(member->averageRunTime(), 1);
    EXPECT_EQ(member->maxRunTime(), 0u);
    EXPECT_EQ(member->maxPostRunTime(), 0u);
    EXPECT_EQ(member->postRuns.load(), cycles);
    // Past the warm-up the maxima count.
    while (std::chrono::steady_clock::now() - started < 2600ms) {
        ASSERT_TRUE(cycle(*master));
    }
    ASSERT_TRUE(cycle(*master));
    EXPECT_GE(member->maxRunTime(), 3u);
    member->resetStatistics();
    EXPECT_EQ(member->maxRunTime(), 0u);
    EXPECT_EQ(member->averageRunTime(), 0);
}
