#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBGeneral/Source/activecxt/ActiveSyncContext.h"
#include "Base/ZEBGeneral/Source/activecxt/SyncEvent.h"
#include "Base/ZEBGeneral/Source/activecxt/ThisActiveContextStartedEvent.h"
#include "Base/ZEBGeneral/Source/datapoint/TypedDatapoints.h"
#include "Base/ZEBGeneral/Source/event/EventDispatcherRegistry.h"
#include "Base/ZEBGeneral/Source/event/EventHandler.h"
#include "Base/ZEBGeneral/Source/mail/IMailService.h"
#include "Base/ZEBGeneral/Source/mail/MailEventFactory.h"
#include "Base/ZEBGeneral/Source/mail/SingleMailHandler.h"
#include "Base/ZEBGeneral/Source/mail/ZEBMailEvent.h"
#include "Base/ZEBGeneral/Source/thread/ZEBSyncWorkerThread.h"
#include "Base/ZEBGeneral/Source/time/ITimerService.h"
#include "Base/ZEBGeneral/Source/time/TimeEvent.h"
#include "CanNodeSupport.h"
#include "ContextThreadSupport.h"
#include "ThreadTestSupport.h"
#include "ZebGeneralTestSupport.h"

namespace {

using namespace std::chrono_literals;
using ctxtest::Journal;
using ctxtest::Numbered;
using zeb::activecxt::ActiveSyncContext;
using zeb::activecxt::InitEntryEvent;
using zeb::activecxt::InitEvent;
using zeb::activecxt::InitExecuteEvent;
using zeb::activecxt::PostRunExecuteEvent;
using zeb::activecxt::RunEntryEvent;
using zeb::activecxt::RunEvent;
using zeb::activecxt::RunExecuteEvent;
using zeb::activecxt::SyncEvent;
using zeb::events::Event;
using zeb::events::EventPtr;

class Tick : public zeb::time::TimeEvent {
public:
    Tick() = default;
    Tick(const Tick&) = default;
    ZEB_EVENT_CHAIN(Tick, zeb::time::TimeEvent)
};

using PingMessage = ctxtest::NumberMessage<31955>;
using PingMailEvent = zeb::mail::ZEBMailEvent<PingMessage, PingMessage::kId>;

std::string phaseName(const Event& e) {
    const std::string name = e.typeName();
    return name.substr(name.rfind(':') + 1);
}

std::size_t countOf(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<std::size_t>(std::count(v.begin(), v.end(), s));
}

// Notes every phase event (by its class), the started event and the test's own events, and
// whether each came on the context's thread.
class PhaseNoter
    : public zeb::events::EventHandler<zeb::util::TypeList<
          SyncEvent, zeb::activecxt::ThisActiveContextStartedEvent, Numbered, Tick, PingMailEvent>> {
public:
    PhaseNoter(Journal& journal, zeb::thread::IThread& thread) : m_journal(journal), m_thread(thread) {}
    void handle(const SyncEvent& e) override {
        check();
        seenPhaseEvents.push_back(&e);
        m_journal.note(phaseName(e));
    }
    void handle(const zeb::activecxt::ThisActiveContextStartedEvent&) override {
        check();
        m_journal.note("started");
    }
    void handle(const Numbered& e) override {
        check();
        m_journal.note("n" + std::to_string(e.n));
    }
    void handle(const Tick&) override {
        check();
        m_journal.note("tick");
    }
    void handle(const PingMailEvent& e) override {
        check();
        m_journal.note("ping" + std::to_string(e.message().value));
    }
    std::atomic<bool> allOnOwnThread{true};
    // Context thread only; read by the test once the context is gone or between cycles.
    std::vector<const Event*> seenPhaseEvents;

private:
    void check() {
        if (!m_thread.isCurrentThread()) {
            allOnOwnThread = false;
        }
    }
    Journal& m_journal;
    zeb::thread::IThread& m_thread;
};

// Notes the phase events of one branch of the hierarchy (a handler of InitEvent or RunEvent).
template <class E> class BranchNoter : public zeb::events::EventHandler<zeb::util::TypeList<E>> {
public:
    explicit BranchNoter(Journal& journal) : m_journal(journal) {}
    void handle(const E& e) override { m_journal.note(phaseName(e)); }

private:
    Journal& m_journal;
};

// The node of one test process: the master's process with a stand-in master of group 0
// (process 550), and fresh process ids for contexts.
struct SyncNode {
    static constexpr std::int32_t kMasterId = 550;

    SyncNode() {
        prepareNode();
        cantest::knownProcess(kMasterId, "SyncCxtMaster_A");
        pMasterMails = new cantest::MailCatcher(kMasterId, "SyncCxtMaster_A");
        pMaster = new threadtest::SyncMasterStandIn<cantest::MailCatcher>(
            *pMasterMails, pMasterMails->processIdent(), ActiveSyncContext::kSyncGroup);
        setCycleTime(20, 0);
        static PingMailEvent::Creator s_ping;
        zeb::mail::SingletonMailEventFactory::instance()->registerCreator(&s_ping);
    }
    ProcessIdent freshIdent(const char* name) {
        return ProcessIdent(cantest::knownProcess(m_nextId++, name));
    }
    bool cycles(int n) {
        for (int i = 0; i < n; ++i) {
            if (!pMaster->cycle()) {
                return false;
            }
        }
        return true;
    }

    // Processes live as long as the test process.
    cantest::MailCatcher* pMasterMails;
    threadtest::SyncMasterStandIn<cantest::MailCatcher>* pMaster;

private:
    std::int32_t m_nextId = 551;
};

std::vector<std::string> after(const std::vector<std::string>& v, std::size_t from) {
    return std::vector<std::string>(v.begin() + static_cast<std::ptrdiff_t>(std::min(from, v.size())),
                                    v.end());
}

} // namespace

TEST(SyncEventTest, PhaseEventsFormTheirHierarchyAtPriorityFiveAndAreProcessWide) {
    struct Row {
        const char* name;
        EventPtr spEvent;
        int toSync, toInit, toRun;
    };
    const std::vector<Row> rows = {
        {"InitEntryEvent", InitEntryEvent::instance(), 2, 1, -1},
        {"InitExecuteEvent", InitExecuteEvent::instance(), 2, 1, -1},
        {"RunEntryEvent", RunEntryEvent::instance(), 2, -1, 1},
        {"RunExecuteEvent", RunExecuteEvent::instance(), 2, -1, 1},
        {"PostRunExecuteEvent", PostRunExecuteEvent::instance(), 2, -1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Event& e = *row.spEvent;
        EXPECT_EQ(phaseName(e), row.name);
        EXPECT_EQ(e.inheritanceDistance(zeb::util::TypeInfo(typeid(e))), 0);
        EXPECT_EQ(e.inheritanceDistance(zeb::util::TypeInfo(typeid(SyncEvent))), row.toSync);
        EXPECT_EQ(e.inheritanceDistance(zeb::util::TypeInfo(typeid(InitEvent))), row.toInit);
        EXPECT_EQ(e.inheritanceDistance(zeb::util::TypeInfo(typeid(RunEvent))), row.toRun);
        EXPECT_EQ(e.inheritanceDistance(zeb::util::TypeInfo(typeid(Event))), 3);
        EXPECT_EQ(e.priority(), 5);
        EXPECT_EQ(e.eventId(), 0);
        EXPECT_TRUE(e.implementsSingleInheritance());
        EXPECT_TRUE(static_cast<const SyncEvent&>(e).isProcessWide());
    }
    EXPECT_EQ(RunExecuteEvent::instance().get(), RunExecuteEvent::instance().get());
    EXPECT_NE(RunExecuteEvent::instance().get(), PostRunExecuteEvent::instance().get());
}

TEST(SyncEventTest, OnlyACopyTakesATimeStamp) {
    const EventPtr& shared = RunExecuteEvent::instance();
    const zeb::time::TimeStamp before = shared->getTimeStamp();
    const zeb::time::TimeStamp stamp(123456, 1000000, 0);
    shared->setTimeStamp(stamp);
    EXPECT_EQ(shared->getTimeStamp().ticks(), before.ticks()) << "the process-wide instance keeps no stamp";

    EventPtr copy = shared->clone();
    ASSERT_NE(copy.get(), shared.get());
    EXPECT_EQ(typeid(*copy), typeid(RunExecuteEvent));
    EXPECT_FALSE(static_cast<const SyncEvent&>(*copy).isProcessWide());
    copy->setTimeStamp(stamp);
    EXPECT_EQ(copy->getTimeStamp().ticks(), 123456u);
}

// The group is process-wide and its init phase ends for good with startSync: the whole init
// and run sequence of one context is one test.
TEST(SyncActiveContextTest, PhasesReachTheHandlersInCycleOrderOnTheContextsThread) {
    SyncNode node;
    const ProcessIdent ident = node.freshIdent("SyncCxt_A");
    auto* pContext = new ActiveSyncContext("SyncCxt_A", ident, 20);
    ActiveSyncContext& c = *pContext;
    EXPECT_EQ(c.getEventService(), zeb::events::EventDispatcherRegistry::instance().getDispatcher(ident));
    EXPECT_EQ(c.thread(), static_cast<zeb::thread::IThread*>(&c.syncThread()));
    EXPECT_EQ(std::string(c.thread()->getName().text()), "SyncCxt_A");
    ASSERT_NE(c.timerService(), nullptr);
    ASSERT_NE(c.mailService(), nullptr);
    ASSERT_NE(c.messageService(), nullptr);
    ASSERT_NE(c.datapointServer(), nullptr);

    Journal all, inits, runs;
    PhaseNoter noter(all, *c.thread());
    BranchNoter<InitEvent> initNoter(inits);
    BranchNoter<RunEvent> runNoter(runs);
    c.getEventService()->addHandler(&noter);
    c.getEventService()->addHandler(&initNoter);
    c.getEventService()->addHandler(&runNoter);

    ASSERT_NE(c.statusDatapoint(), nullptr);
    EXPECT_EQ(std::string(c.statusDatapoint()->getConfig().getName().text()), "SyncCxt_A");
    EXPECT_EQ(std::string(c.statusDatapoint()->get().text()), "");
    c.start();
    // No thread runs yet: the status is written by start itself.
    EXPECT_EQ(std::string(c.statusDatapoint()->get().text()), "Started");
    try {
        c.start();
        ADD_FAILURE() << "no exception";
    } catch (const zeb::exception::IllegalStateException& e) {
        EXPECT_NE(std::string(e.what()).find("I'm busy"), std::string::npos) << e.what();
    }

    zeb::test::startCreatedThreads();
    ASSERT_TRUE(node.pMaster->awaitMembers(1));
    // The init phase: init entry once, then init execute every 100 ms until the group starts.
    ASSERT_TRUE(all.waitUntil([](const auto& v) { return countOf(v, "InitExecuteEvent") >= 2; }));
    startSync(0);
    ASSERT_TRUE(node.cycles(3));
    ASSERT_TRUE(all.waitUntil([](const auto& v) { return countOf(v, "PostRunExecuteEvent") >= 3; }));

    const auto seen = all.entries();
    ASSERT_GE(seen.size(), 4u);
    // The started event waits for the first phase and follows that phase's own event.
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 3),
              (std::vector<std::string>{"InitEntryEvent", "started", "InitExecuteEvent"}));
    const std::size_t initExecutes = countOf(seen, "InitExecuteEvent");
    for (std::size_t i = 2; i < 2 + initExecutes; ++i) {
        EXPECT_EQ(seen[i], "InitExecuteEvent") << i;
    }
    EXPECT_EQ(after(seen, 2 + initExecutes),
              (std::vector<std::string>{"RunEntryEvent", "RunExecuteEvent", "PostRunExecuteEvent",
                                        "RunExecuteEvent", "PostRunExecuteEvent", "RunExecuteEvent",
                                        "PostRunExecuteEvent"}));
    const auto initSeen = inits.entries();
    EXPECT_EQ(initSeen.front(), "InitEntryEvent");
    EXPECT_EQ(countOf(initSeen, "InitExecuteEvent"), initExecutes);
    EXPECT_EQ(initSeen.size(), 1 + initExecutes) << "an init handler hears no run phase";
    EXPECT_EQ(runs.entries(),
              (std::vector<std::string>{"RunEntryEvent", "RunExecuteEvent", "PostRunExecuteEvent",
                                        "RunExecuteEvent", "PostRunExecuteEvent", "RunExecuteEvent",
                                        "PostRunExecuteEvent"}));
    EXPECT_EQ(countOf(seen, "started"), 1u);
    EXPECT_TRUE(noter.allOnOwnThread.load());

    // Every phase hands out the one process-wide instance of its event.
    delete pContext;
    std::vector<const Event*> runExecutes;
    for (const Event* p : noter.seenPhaseEvents) {
        if (typeid(*p) == typeid(RunExecuteEvent)) {
            runExecutes.push_back(p);
        }
    }
    ASSERT_EQ(runExecutes.size(), 3u);
    EXPECT_EQ(runExecutes[0], RunExecuteEvent::instance().get());
    EXPECT_EQ(runExecutes[1], runExecutes[0]);
    EXPECT_EQ(runExecutes[2], runExecutes[0]);
}

TEST(SyncActiveContextTest, WorkHandedInBetweenPhasesIsServedInTheNextPhaseAfterItsEvent) {
    SyncNode node;
    startSync(0);
    const ProcessIdent ident = node.freshIdent("SyncCxt_B");
    auto* pContext = new ActiveSyncContext("SyncCxt_B", ident, 20, 16384, 200);
    ActiveSyncContext& c = *pContext;
    Journal journal;
    PhaseNoter noter(journal, *c.thread());
    struct PingHandler : zeb::mail::SingleMailHandler<PingMailEvent> {
        explicit PingHandler(Journal& j) : journal(j) {}
        void handle(const PingMailEvent& e) override {
            journal.note("mail" + std::to_string(e.message().value));
        }
        Journal& journal;
    } pingHandler(journal);
    c.getEventService()->addHandler(&noter);
    c.mailService()->addMailHandler(&pingHandler);
    c.start();
    zeb::test::startCreatedThreads();
    ASSERT_TRUE(node.pMaster->awaitMembers(1));
    ASSERT_TRUE(node.cycles(2));

    // The context now waits for the next sync pulse: what comes from outside waits with it.
    std::size_t mark = journal.size();
    c.getEventService()->dispatch(EventPtr(new Numbered(1)));
    c.getEventService()->dispatch(EventPtr(new Numbered(2)));
    PingMessage ping(7);
    c.mailService()->sendMail(c.process(), ping);
    auto waited = std::async(std::launch::async,
                             [&] { c.getEventService()->dispatchAndWait(EventPtr(new Numbered(3))); });
    EXPECT_EQ(waited.wait_for(50ms), std::future_status::timeout) << "handled before any phase ran";
    ASSERT_TRUE(node.cycles(1));
    ASSERT_EQ(waited.wait_for(threadtest::kBound), std::future_status::ready);
    // The phase's event first, then the queue in order with the mails taken in this phase;
    // the wake-up mails of the dispatches are dropped.
    auto served = after(journal.entries(), mark);
    // The waiting caller's event is in the phase after its dispatch; when that came is up to
    // the caller's thread.
    const auto waitedFor = std::find(served.begin(), served.end(), "n3");
    ASSERT_NE(waitedFor, served.end());
    EXPECT_GT(waitedFor - served.begin(), 0);
    served.erase(waitedFor);
    EXPECT_EQ(served, (std::vector<std::string>{"RunExecuteEvent", "n1", "n2", "ping7", "mail7",
                                                "PostRunExecuteEvent"}));

    // A timer scheduled from outside is set up in the next phase; its mail comes in a phase
    // after that and becomes its time event there.
    mark = journal.size();
    c.timerService()->schedule(zeb::time::TimeEventPtr(new Tick()), 1);
    const auto deadline = std::chrono::steady_clock::now() + threadtest::kBound;
    while (countOf(journal.entries(), "tick") == 0 && std::chrono::steady_clock::now() < deadline) {
        ASSERT_TRUE(node.cycles(1));
    }
    const auto timed = after(journal.entries(), mark);
    const auto tick = std::find(timed.begin(), timed.end(), "tick");
    ASSERT_NE(tick, timed.end());
    ASSERT_GE(tick - timed.begin(), 2) << "not in the phase that scheduled it";
    EXPECT_TRUE(*(tick - 1) == "RunExecuteEvent" || *(tick - 1) == "PostRunExecuteEvent") << *(tick - 1);
    EXPECT_EQ(countOf(timed, "tick"), 1u);
    EXPECT_TRUE(noter.allOnOwnThread.load());
    delete pContext;
}

TEST(SyncActiveContextTest, DestroyingAContextTakesItOffItsThreadWhileTheCycleGoesOn) {
    SyncNode node;
    startSync(0);
    const ProcessIdent ident = node.freshIdent("SyncCxt_C");
    auto* pContext = new ActiveSyncContext("SyncCxt_C", ident, 20);
    Journal journal;
    auto* pNoter = new PhaseNoter(journal, *pContext->thread());
    pContext->getEventService()->addHandler(pNoter);
    pContext->start();
    zeb::test::startCreatedThreads();
    ASSERT_TRUE(node.pMaster->awaitMembers(1));
    ASSERT_TRUE(node.cycles(2));

    // Destroyed while the master keeps cycling: the destruction waits for a phase that runs
    // and no phase of the context follows it.
    std::atomic<bool> cycling{true};
    std::atomic<bool> cyclesAnswered{true};
    std::thread master([&] {
        while (cycling) {
            if (!node.pMaster->cycle()) {
                cyclesAnswered = false;
                return;
            }
        }
    });
    ASSERT_TRUE(journal.waitUntil([](const auto& v) { return countOf(v, "PostRunExecuteEvent") >= 4; }));
    delete pContext;
    const std::size_t atEnd = journal.size();
    delete pNoter;
    EXPECT_THROW(zeb::events::EventDispatcherRegistry::instance().getDispatcher(ident), std::exception);
    cycling = false;
    master.join();
    EXPECT_TRUE(cyclesAnswered.load());
    // The thread's process goes on answering the master, with nothing to run.
    ASSERT_TRUE(node.cycles(3));
    EXPECT_EQ(journal.size(), atEnd);
}

// Two contexts of the group run their phases at the same time on their own threads and hand
// their handlers the same process-wide events, while a third thread keeps trying to stamp
// them: nobody writes to a shared instance, and a copy takes the stamp it is given.
TEST(SyncActiveContextTest, ContextsRunningPhasesAtOnceShareThePhaseEventsWithoutWritingToThem) {
    SyncNode node;
    startSync(0);

    // Checks each phase event it is handed and stamps a copy of it.
    class SharedEventCheck : public zeb::events::EventHandler<zeb::util::TypeList<SyncEvent>> {
    public:
        void handle(const SyncEvent& e) override {
            ++phases;
            if (!e.isProcessWide() || e.getTimeStamp().ticks() != 0 || e.flag()) {
                ++written;
            }
            EventPtr copy = e.clone();
            const unsigned long long n = static_cast<unsigned long long>(phases.load());
            copy->setTimeStamp(zeb::time::TimeStamp(n, 1000000, 0));
            if (copy->getTimeStamp().ticks() != n) {
                ++copiesUnstamped;
            }
            if (typeid(e) == typeid(RunExecuteEvent)) {
                seenRunExecute = &e;
            }
        }
        std::atomic<int> phases{0};
        std::atomic<int> written{0};
        std::atomic<int> copiesUnstamped{0};
        std::atomic<const Event*> seenRunExecute{nullptr};
    };

    const ProcessIdent first = node.freshIdent("SyncCxt_D");
    const ProcessIdent second = node.freshIdent("SyncCxt_E");
    auto* pFirst = new ActiveSyncContext("SyncCxt_D", first, 20);
    auto* pSecond = new ActiveSyncContext("SyncCxt_E", second, 20);
    SharedEventCheck checkFirst, checkSecond;
    pFirst->getEventService()->addHandler(&checkFirst);
    pSecond->getEventService()->addHandler(&checkSecond);
    pFirst->start();
    pSecond->start();

    std::atomic<bool> stamping{true};
    std::thread stamper([&] {
        for (unsigned long long n = 1; stamping; ++n) {
            const zeb::time::TimeStamp stamp(n, 1000000, 0);
            RunExecuteEvent::instance()->setTimeStamp(stamp);
            PostRunExecuteEvent::instance()->setTimeStamp(stamp);
        }
    });
    zeb::test::startCreatedThreads();
    ASSERT_TRUE(node.pMaster->awaitMembers(2));
    const bool cycled = node.cycles(20);
    stamping = false;
    stamper.join();
    ASSERT_TRUE(cycled);
    delete pFirst;
    delete pSecond;

    EXPECT_GE(checkFirst.phases.load(), 40);
    EXPECT_GE(checkSecond.phases.load(), 40);
    EXPECT_EQ(checkFirst.written.load(), 0);
    EXPECT_EQ(checkSecond.written.load(), 0);
    EXPECT_EQ(checkFirst.copiesUnstamped.load() + checkSecond.copiesUnstamped.load(), 0);
    EXPECT_EQ(checkFirst.seenRunExecute.load(), RunExecuteEvent::instance().get());
    EXPECT_EQ(checkSecond.seenRunExecute.load(), RunExecuteEvent::instance().get());
    EXPECT_EQ(RunExecuteEvent::instance()->getTimeStamp().ticks(), 0u);
}
