#include <gtest/gtest.h>

#include "Base/ZEBGeneral/Source/fsm/SyncRunnableFsm.h"

using zeb::thread::detail::SyncRunnableFsm;

namespace {

// Writes each step it is asked for into a shared log, prefixed with its name.
class Runnable : public zeb::thread::ISyncRunnable {
public:
    Runnable(const char* name, std::vector<std::string>& log) : m_name(name), m_log(log) {}
    void initEntry() override { m_log.push_back(m_name + "initEntry"); }
    void initExecute() override { m_log.push_back(m_name + "initExecute"); }
    void runEntry() override { m_log.push_back(m_name + "runEntry"); }
    void runExecute() override { m_log.push_back(m_name + "runExecute"); }
    void postRunExecute() override { m_log.push_back(m_name + "postRunExecute"); }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

std::string stateName(const SyncRunnableFsm& fsm) {
    return zeb::fsm::detail::nameText(fsm.getCurrentState()->getName());
}

using Step = void (SyncRunnableFsm::*)();

struct Cycle {
    char code;
    Step step;
};
// i: init entry, x: init execute, r: run entry, e: run execute, p: post-run execute
void drive(SyncRunnableFsm& fsm, const char* codes) {
    static const Cycle cycle[] = {{'i', &SyncRunnableFsm::initEntry},
                                  {'x', &SyncRunnableFsm::initExecute},
                                  {'r', &SyncRunnableFsm::runEntry},
                                  {'e', &SyncRunnableFsm::runExecute},
                                  {'p', &SyncRunnableFsm::postRunExecute}};
    for (const char* c = codes; *c != '\0'; ++c) {
        for (const auto& entry : cycle) {
            if (entry.code == *c) {
                (fsm.*entry.step)();
            }
        }
    }
}

} // namespace

TEST(SyncRunnableFsm, StartsIdleWithoutRunnable) {
    SyncRunnableFsm fsm;
    EXPECT_EQ(stateName(fsm), "Idle");
    EXPECT_EQ(fsm.getRunnable(), nullptr);
    drive(fsm, "ixrepep");
    EXPECT_EQ(stateName(fsm), "Idle") << "cycle events without a runnable change nothing";
    fsm.cancel();
    EXPECT_EQ(stateName(fsm), "Idle");
    EXPECT_EQ(fsm.getRunnable(), nullptr);
}

TEST(SyncRunnableFsm, RunnableHandedOverBeforeTheCycleStarts) {
    std::vector<std::string> log;
    Runnable r("", log);
    SyncRunnableFsm fsm;
    fsm.newRunnable(&r);
    drive(fsm, "ixxrepep");
    EXPECT_EQ(log,
              (std::vector<std::string>{"initEntry", "initExecute", "initExecute", "runEntry", "runExecute",
                                        "postRunExecute", "runExecute", "postRunExecute"}));
    EXPECT_EQ(stateName(fsm), "PostRunExecute");
}

TEST(SyncRunnableFsm, RunnableHandedOverDuringTheRunPhase) {
    std::vector<std::string> log;
    Runnable r("", log);
    SyncRunnableFsm fsm;
    fsm.newRunnable(&r);
    drive(fsm, "epepepe");
    EXPECT_EQ(log, (std::vector<std::string>{"initEntry", "initExecute", "runEntry", "runExecute",
                                             "postRunExecute", "runExecute"}));
}

TEST(SyncRunnableFsm, SecondRunnableReplacesTheFirst) {
    std::vector<std::string> log;
    Runnable first("first.", log);
    Runnable second("second.", log);
    SyncRunnableFsm fsm;
    fsm.newRunnable(&first);
    drive(fsm, "ixre");
    log.clear();
    fsm.newRunnable(&second);
    EXPECT_EQ(stateName(fsm), "Idle");
    EXPECT_EQ(fsm.getRunnable(), &second);
    drive(fsm, "pe");
    EXPECT_EQ(log, (std::vector<std::string>{"second.initEntry", "second.initExecute"}));
}

TEST(SyncRunnableFsm, CancelLeavesTheRunningStatesWithoutCalls) {
    std::vector<std::string> log;
    Runnable r("", log);
    SyncRunnableFsm fsm;
    fsm.newRunnable(&r);
    drive(fsm, "ixrep");
    log.clear();
    fsm.cancel();
    EXPECT_EQ(stateName(fsm), "Idle");
    EXPECT_EQ(fsm.getRunnable(), nullptr);
    drive(fsm, "ep");
    EXPECT_TRUE(log.empty());
}

TEST(SyncRunnableFsm, EventsFormTheCycleHierarchy) {
    using namespace zeb::thread::detail;
    const zeb::util::TypeInfo run(typeid(EvRun));
    const zeb::util::TypeInfo sync(typeid(EvSync));
    const zeb::util::TypeInfo event(typeid(zeb::events::Event));
    const auto& e = *SyncRunnableFsm::runExecuteEvent();
    EXPECT_EQ(e.inheritanceDistance(run), 1);
    EXPECT_EQ(e.inheritanceDistance(sync), 2);
    EXPECT_EQ(e.inheritanceDistance(event), 3);
    EXPECT_EQ(SyncRunnableFsm::initEntryEvent()->inheritanceDistance(run), -1);
    EXPECT_EQ(SyncRunnableFsm::cancelEvent().get(), SyncRunnableFsm::cancelEvent().get());
    EXPECT_EQ(e.priority(), 2);
}

TEST(SyncRunnableFsm, ExceptionFromARunnableReachesTheCaller) {
    struct Failing : zeb::thread::ISyncRunnable {
        void initEntry() override { throw std::runtime_error("init failed"); }
        void initExecute() override {}
        void runEntry() override {}
        void runExecute() override {}
        void postRunExecute() override {}
    } failing;
    SyncRunnableFsm fsm;
    fsm.newRunnable(&failing);
    EXPECT_THROW(fsm.initEntry(), std::runtime_error);
    // The machine is not left busy: a cancel is processed at once.
    fsm.cancel();
    EXPECT_EQ(fsm.getRunnable(), nullptr);
}
