#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Base/ZEBGeneral/Source/Message.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"
#include "Base/ZEBGeneral/Source/activecxt/ACDatapointServer.h"
#include "Base/ZEBGeneral/Source/mail/IMailService.h"
#include "Base/ZEBGeneral/Source/mail/MailEventFactory.h"
#include "Base/ZEBGeneral/Source/mail/SingleMailHandler.h"
#include "Base/ZEBGeneral/Source/mail/ZEBMailEvent.h"
#include "Base/ZEBGeneral/Source/activecxt/ActiveContext.h"
#include "Base/ZEBGeneral/Source/activecxt/ActiveContextDemo.h"
#include "Base/ZEBGeneral/Source/activecxt/ErrorEvents.h"
#include "Base/ZEBGeneral/Source/activecxt/ThisActiveContextStartedEvent.h"
#include "Base/ZEBGeneral/Source/datapoint/MultiDatapointServer.h"
#include "Base/ZEBGeneral/Source/event/CompletionEvent.h"
#include "Base/ZEBGeneral/Source/event/EventDispatcherRegistry.h"
#include "Base/ZEBGeneral/Source/event/EventHandler.h"
#include "Base/ZEBGeneral/Source/thread/IThread.h"
#include "ContextThreadSupport.h"
#include "ZebGeneralTestSupport.h"
#include "tests/support/OsShellForTests.h"

namespace {

using ctxtest::Numbered;
using zeb::activecxt::ActiveContext;
using zeb::events::Event;
using zeb::events::EventPtr;

class Throwing : public Event {
public:
    explicit Throwing(bool standard) : standard(standard) {}
    Throwing(const Throwing&) = default;
    ZEB_EVENT_CHAIN(Throwing, Event)
    bool standard;
};
class Nested : public Event {
public:
    Nested() = default;
    Nested(const Nested&) = default;
    ZEB_EVENT_CHAIN(Nested, Event)
};

// Records what reaches a context, in order, and lets the test wait for it.
class Recorder
    : public zeb::events::EventHandler<
          zeb::util::TypeList<Numbered, Throwing, Nested, zeb::activecxt::ThisActiveContextStartedEvent,
                              zeb::events::UncaughtExceptionEvent>> {
public:
    explicit Recorder(ActiveContext* pContext = nullptr) : m_pContext(pContext) {}
    void handle(const Numbered& e) override { note(std::to_string(e.n)); }
    void handle(const zeb::activecxt::ThisActiveContextStartedEvent&) override { note("started"); }
    void handle(const zeb::events::UncaughtExceptionEvent& e) override {
        note(std::string("uncaught:") + e.text().text());
    }
    void handle(const Throwing& e) override {
        if (e.standard) {
            throw std::logic_error("bad state");
        }
        throw 42;
    }
    void handle(const Nested&) override {
        try {
            m_pContext->getEventService()->dispatchAndWait(EventPtr(new Numbered(99)));
        } catch (const zeb::activecxt::RtcException& e) {
            note(std::string("rtc:") + e.what());
        }
    }
    void note(const std::string& s) { m_journal.note(s); }
    bool waitFor(std::size_t n) { return m_journal.waitForCount(n); }
    std::vector<std::string> seen() { return m_journal.entries(); }

private:
    ActiveContext* m_pContext;
    ctxtest::Journal m_journal;
};

std::int32_t freshProcessId() {
    static std::atomic<std::int32_t> next{-5700};
    return knownTestProcessId(next--);
}

struct ContextTest : ::testing::Test {
    void SetUp() override { prepareNode(); }
    // Contexts live as long as the program; the tests leave theirs behind stopped, so that
    // no handler of the test is called after it.
    void TearDown() override {
        for (ActiveContext* p : made) {
            p->eventService().stop(5000);
        }
    }
    ActiveContext& make(const char* name) {
        auto* p = new ActiveContext(name, ProcessIdent(freshProcessId()), 20);
        p->setPassOnUncaught(false);
        made.push_back(p);
        return *p;
    }
    std::vector<ActiveContext*> made;
};

TEST_F(ContextTest, EventsQueuedBeforeStartAreHandledWithTheStartedEventInQueueOrder) {
    ActiveContext& c = make("OrderContext");
    Recorder recorder(&c);
    c.getEventService()->addHandler(&recorder);
    c.getEventService()->dispatch(EventPtr(new Numbered(1)));
    c.getEventService()->dispatch(EventPtr(new Numbered(2, 5)));
    c.start();
    c.getEventService()->dispatch(EventPtr(new Numbered(3)));
    oshStartAllProcesses();
    ASSERT_TRUE(recorder.waitFor(4));
    EXPECT_EQ((std::vector<std::string>{"2", "1", "started", "3"}), recorder.seen());
    EXPECT_THROW(c.start(), zeb::exception::IllegalStateException);
    c.getEventService()->dispatchAndWait(EventPtr(new Numbered(4)));
    const auto seen = recorder.seen();
    EXPECT_EQ(1, std::count(seen.begin(), seen.end(), std::string("started")));
}

TEST_F(ContextTest, StatusDatapointIsNamedAfterTheContextAndReadsStartedAfterStart) {
    ActiveContext& c = make("StatusContextX");
    ASSERT_NE(nullptr, c.statusDatapoint());
    EXPECT_EQ(std::string("StatusContextX"), c.statusDatapoint()->getConfig().getName().text());
    EXPECT_EQ(std::string(""), c.statusDatapoint()->get().text());
    c.start();
    oshStartAllProcesses();
    EXPECT_EQ(std::string("Started"), c.statusDatapoint()->get().text());
    EXPECT_EQ(std::string("StatusContextX/ACEventServiceImpl"),
              c.errorDatapoint()->getConfig().getName().text());
}

TEST_F(ContextTest, TheEventServiceIsFoundUnderTheProcessIdentRightAfterConstruction) {
    const ProcessIdent ident(freshProcessId());
    auto* p = new ActiveContext("FindableContext", ident, 20);
    EXPECT_EQ(p->getEventService(), zeb::events::EventDispatcherRegistry::instance().getDispatcher(ident));
    EXPECT_EQ(ActiveContext::kDefaultQueueLength, p->queueLength());
}

// A datapoint server whose every request fails, for contexts of one name.
class FailingServer : public zeb::datapoint::MultiDatapointServer {
public:
    bool supports(const zeb::datapoint::DatapointConfig& config) const override {
        return std::string(config.getName().text()) == "BrokenContext";
    }
    zeb::datapoint::StringDatapoint* getString(const zeb::datapoint::DatapointConfig&) override {
        throw std::runtime_error("no datapoint today");
    }
};

TEST_F(ContextTest, AConstructionThatFailsLeavesNoEntryInTheDispatcherRegistry) {
    FailingServer failing;
    zeb::datapoint::MultiDatapointServer::instance().addServer(&failing);
    const ProcessIdent ident(freshProcessId());
    EXPECT_THROW(ActiveContext("BrokenContext", ident, 20), std::runtime_error);
    zeb::datapoint::MultiDatapointServer::instance().removeServer(&failing);
    EXPECT_THROW(zeb::events::EventDispatcherRegistry::instance().getDispatcher(ident), std::exception);
}

TEST_F(ContextTest, AHandlerThatThrowsIsReportedToEveryHandlerAndEndsTheLoop) {
    struct Case {
        bool standard;
        std::string text;
    };
    const std::vector<Case> cases = {
        {true, "Uncaught exception 'std::logic_error': bad state"},
        // The processor's stand-in for what is not a std::exception; its description is its
        // location.
        {false, "Uncaught exception 'zeb::exception::BaseException': EventProcessor"},
    };
    for (const Case& k : cases) {
        ActiveContext& c = make("ThrowingContext");
        Recorder recorder(&c);
        Recorder second(&c);
        c.getEventService()->addHandler(&recorder);
        c.getEventService()->addHandler(&second);
        c.start();
        oshStartAllProcesses();
        c.getEventService()->dispatch(EventPtr(new Throwing(k.standard)));
        c.getEventService()->dispatch(EventPtr(new Numbered(7)));
        ASSERT_TRUE(recorder.waitFor(2));
        ASSERT_TRUE(second.waitFor(2));
        const std::string report = recorder.seen()[1];
        EXPECT_NE(std::string::npos, report.find(k.text)) << report;
        EXPECT_EQ(report, second.seen()[1]);
        EXPECT_EQ(report.substr(std::string("uncaught:").size()), c.errorDatapoint()->get().text());
        // The loop has ended: the event queued after the failing one is never handled.
        EXPECT_TRUE(c.eventService().stop(1000));
        EXPECT_EQ(2u, recorder.seen().size());
    }
}

TEST_F(ContextTest, DispatchAndWaitFromInsideAHandlerThrowsRtcExceptionNamingTheEvent) {
    ActiveContext& c = make("RtcContext");
    Recorder recorder(&c);
    c.getEventService()->addHandler(&recorder);
    c.start();
    oshStartAllProcesses();
    c.getEventService()->dispatchAndWait(EventPtr(new Nested()));
    ASSERT_TRUE(recorder.waitFor(2));
    const std::string rtc = recorder.seen()[1];
    const std::string typeName = zeb::util::TypeInfo(typeid(Numbered)).name();
    ASSERT_GT(rtc.size(), typeName.size() + 1);
    EXPECT_EQ(typeName + ".", rtc.substr(rtc.size() - typeName.size() - 1)) << rtc;
    // Nothing was queued: the inner event never reaches the handlers.
    c.getEventService()->dispatchAndWait(EventPtr(new Numbered(1)));
    EXPECT_EQ((std::vector<std::string>{"started", rtc, "1"}), recorder.seen());
}

TEST_F(ContextTest, AHandlerRemovedFromAnotherThreadIsNeverCalledAfterwards) {
    ActiveContext& c = make("RemoveContext");
    Recorder keeper(&c);
    c.getEventService()->addHandler(&keeper);
    c.start();
    oshStartAllProcesses();
    for (int round = 0; round < 20; ++round) {
        auto* pGone = new Recorder(&c);
        c.getEventService()->addHandler(pGone);
        std::atomic<bool> done{false};
        std::thread flood([&] {
            while (!done) {
                c.getEventService()->dispatch(EventPtr(new Numbered(round)));
                std::this_thread::yield();
            }
        });
        std::thread([&] { c.getEventService()->removeHandler(pGone); }).join();
        // Destroyed at once: a later call would touch freed memory.
        delete pGone;
        done = true;
        flood.join();
    }
    c.getEventService()->dispatchAndWait(EventPtr(new Numbered(-1)));
    SUCCEED();
}

// A mail that the context knows, sent after the stray one: when it arrives the stray one
// has been taken from the mailbox before it.
class KnownMessage : public Message {
public:
    static constexpr std::int32_t kId = 31998;
    KnownMessage() : Message(kId) {}
    void pack(ZEBMail&) override {}
    void unpack(ZEBMail&) override {}
};
using KnownMailEvent = zeb::mail::ZEBMailEvent<KnownMessage, KnownMessage::kId>;

class KnownMailHandler : public zeb::mail::SingleMailHandler<KnownMailEvent> {
public:
    explicit KnownMailHandler(Recorder& recorder) : m_recorder(recorder) {}
    void handle(const KnownMailEvent&) override { m_recorder.note("known mail"); }

private:
    Recorder& m_recorder;
};

TEST_F(ContextTest, AMailOfAnUnknownIdDoesNotEndTheContextsLoop) {
    AssertRecorder asserts;
    static KnownMailEvent::Creator s_creator;
    zeb::mail::SingletonMailEventFactory::instance()->registerCreator(&s_creator);
    ActiveContext& c = make("StrayMailContext");
    Recorder recorder(&c);
    KnownMailHandler known(recorder);
    c.getEventService()->addHandler(&recorder);
    c.mailService()->addMailHandler(&known);
    c.start();
    oshStartAllProcesses();
    struct Stray : Message {
        Stray() : Message(-31999) {}
        void pack(ZEBMail&) override {}
        void unpack(ZEBMail&) override {}
    } stray;
    KnownMessage after;
    c.mailService()->sendMail(c.process(), stray);
    c.mailService()->sendMail(c.process(), after);
    ASSERT_TRUE(recorder.waitFor(2));
    EXPECT_EQ(1, asserts.countStartingWith("ACMailService"));
    c.getEventService()->dispatchAndWait(EventPtr(new Numbered(1)));
    EXPECT_EQ((std::vector<std::string>{"started", "known mail", "1"}), recorder.seen());
}

TEST_F(ContextTest, DemoScenarioShowsEveryStep) {
    std::ostringstream out;
    const int failures = zeb::activecxt::runActiveContextDemo(out, freshProcessId() - 100);
    EXPECT_EQ(0, failures) << out.str();
    EXPECT_NE(std::string::npos, out.str().find("Uncaught exception 'std::runtime_error'")) << out.str();
}

} // namespace
