#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/ZEBBasic/Source/memory/BoostMemoryPool.h"
#include "Base/ZEBGeneral/Source/ZEBTimerMail.h"
#include "Base/ZEBGeneral/Source/activecxt/ACMailService.h"
#include "Base/ZEBGeneral/Source/activecxt/ACTimerService.h"
#include "Base/ZEBGeneral/Source/activecxt/InvocationMessage.h"
#include "Base/ZEBGeneral/Source/mail/MailEventFactory.h"
#include "Base/ZEBGeneral/Source/mail/SingleMailHandler.h"
#include "Base/ZEBGeneral/Source/mail/ZEBMailEvent.h"
#include "tests/support/AssertReportRecorder.h"
#include "tests/zeb_general/ContextThreadSupport.h"
#include "tests/support/FakeContextParts.h"

namespace {

using zeb::activecxt::detail::ACMailService;
using zeb::activecxt::detail::ACTimerService;
using zeb::activecxt::detail::TimerMailEvent;
using zeb::time::TimeEvent;
using zeb::time::TimeEventPtr;

class TickEvent : public TimeEvent {
public:
    explicit TickEvent(int n = 0) : n(n) {}
    TickEvent(const TickEvent&) = default;
    ZEB_EVENT_CHAIN(TickEvent, TimeEvent)
    int n;
};

// Records every time event it receives, by instance.
class RecordingTimeHandler : public zeb::time::ITimeEventHandler {
public:
    bool handle(const TimeEvent& event) override {
        seen.push_back(&event);
        return true;
    }
    std::vector<const TimeEvent*> seen;
};

// A plain message of the test, id 4711.
using PingMessage = ctxtest::NumberMessage<4711>;
using PingMailEvent = zeb::mail::ZEBMailEvent<PingMessage, PingMessage::kId>;

class PingMailHandler : public zeb::mail::SingleMailHandler<PingMailEvent> {
public:
    void handle(const PingMailEvent& event) override { values.push_back(event.message().value); }
    std::vector<std::int32_t> values;
};

// A mail service and a timer service of one context over fakes, driven on the test thread.
struct ContextServices : public ::testing::Test {
    ContextServices()
        : mailService(&events, &postOffice, &factory, &pool),
          timerService(&mailService, &events, nullptr, &pool, &timerFactory, ProcessIdent(77, 0, 1)) {
        static PingMailEvent::Creator pingCreator;
        factory.registerCreator(&pingCreator);
        zeb::activecxt::detail::registerTimerMailCreator(factory);
        events.process();
    }

    // The scheduler's mail for the timer with this id reaches the context.
    void fire(std::int32_t timerId) {
        ZEBTimerMail mail(timerId);
        postOffice.put(mail);
        mailService.dispatchPending();
        events.process();
    }

    zeb::test::FakeEventService events;
    zeb::test::FakePostOffice postOffice;
    zeb::mail::MailEventFactory<zeb::mail::ExceptionalFactoryErrorPolicy> factory;
    zeb::memory::BoostMemoryPool<4096> pool;
    zeb::test::FakeTimerFactory timerFactory;
    ACMailService mailService;
    ACTimerService timerService;
};

TEST_F(ContextServices, ScheduleInTheContextThreadTakesEffectAtOnceFromOutsideOnlyWhenHandled) {
    TimeEventPtr spTick(new TickEvent());
    timerService.schedule(spTick, 100);
    EXPECT_EQ(1u, timerService.timerCount());
    ASSERT_EQ(1u, timerFactory.timers.size());
    EXPECT_EQ(100, timerFactory.timers[0]->timeMs);
    EXPECT_EQ(1, timerFactory.timers[0]->starts);
    EXPECT_FALSE(timerFactory.timers[0]->isPeriodic());
    EXPECT_EQ(ProcessIdent(77, 0, 1), timerFactory.timers[0]->receiver);

    events.fakeThread.current = false;
    timerService.schedulePeriodic(spTick, 10);
    EXPECT_EQ(1u, timerService.timerCount());
    events.fakeThread.current = true;
    events.process();
    EXPECT_EQ(2u, timerService.timerCount());
    EXPECT_TRUE(timerFactory.timers[1]->isPeriodic());
    EXPECT_EQ(1, timerFactory.timers[1]->id());
}

TEST_F(ContextServices, OneShotFiresOnceAndIsForgottenPeriodicFiresUntilCancelled) {
    RecordingTimeHandler handler;
    timerService.addHandler(&handler);
    TimeEventPtr spOnce(new TickEvent(1));
    TimeEventPtr spPeriodic(new TickEvent(2));
    timerService.schedule(spOnce, 5);
    timerService.schedulePeriodic(spPeriodic, 10);

    fire(0);
    EXPECT_EQ(1u, timerService.timerCount());
    fire(1);
    fire(1);
    ASSERT_EQ(3u, handler.seen.size());
    EXPECT_EQ(spOnce.get(), handler.seen[0]);
    EXPECT_EQ(spPeriodic.get(), handler.seen[1]);
    EXPECT_EQ(spPeriodic.get(), handler.seen[2]);

    timerService.cancel(spPeriodic);
    EXPECT_EQ(0u, timerService.timerCount());
    // The cancelled timer is withdrawn from the scheduler too.
    EXPECT_EQ(1, timerFactory.timers[1]->stops);
    fire(1); // a mail already on its way finds nothing
    fire(0); // a second mail of the one-shot timer as well
    EXPECT_EQ(3u, handler.seen.size());
    timerService.cancel(spOnce); // no longer scheduled: nothing happens
    EXPECT_EQ(0, timerFactory.timers[0]->stops);
}

TEST_F(ContextServices, SameInstanceTwiceGivesTwoEntriesAndCancelRemovesTheOlder) {
    RecordingTimeHandler handler;
    timerService.addHandler(&handler);
    TimeEventPtr spTick(new TickEvent());
    timerService.schedule(spTick, 50);
    timerService.schedule(spTick, 60);
    timerService.cancel(spTick);
    ASSERT_EQ(1u, timerService.timerCount());
    EXPECT_EQ(1, timerFactory.timers[0]->stops);
    EXPECT_EQ(0, timerFactory.timers[1]->stops);
    fire(0);
    EXPECT_TRUE(handler.seen.empty());
    fire(1);
    EXPECT_EQ(1u, handler.seen.size());
}

TEST_F(ContextServices, HandlerAddedTwiceAndRemovedOnceStillReceivesEachTimeEventOnce) {
    RecordingTimeHandler handler;
    RecordingTimeHandler neverAdded;
    timerService.addHandler(&handler);
    timerService.addHandler(&handler);
    timerService.removeHandler(&handler);
    timerService.removeHandler(&neverAdded);
    EXPECT_EQ(1u, timerService.handlerCount());
    timerService.schedule(TimeEventPtr(new TickEvent()), 1);
    fire(0);
    EXPECT_EQ(1u, handler.seen.size());
}

TEST_F(ContextServices, InstanceHandlerTakesOnlyItsOwnInstance) {
    struct Own : zeb::time::TimeEventInstanceHandler<TickEvent> {
        void handle(const TickEvent& e) override { got.push_back(e.n); }
        std::vector<int> got;
    } own;
    TimeEventPtr spA(new TickEvent(1));
    TimeEventPtr spB(new TickEvent(2));
    own.bind(static_cast<const TickEvent*>(spA.get()));
    timerService.addHandler(&own);
    timerService.schedule(spA, 1);
    timerService.schedule(spB, 1);
    fire(0);
    fire(1);
    EXPECT_EQ(std::vector<int>{1}, own.got);
}

TEST_F(ContextServices, TypedTimeEventHandlerTakesItsTypesAndDeclinesOthers) {
    struct Typed : zeb::time::TimeEventHandler<zeb::util::TypeList<TickEvent>> {
        void handle(const TickEvent& e) override { got.push_back(e.n); }
        std::vector<int> got;
    } typed;
    zeb::time::ITimeEventHandler& asTimeHandler = typed;
    EXPECT_TRUE(asTimeHandler.handle(TickEvent(4)));
    EXPECT_FALSE(asTimeHandler.handle(TimeEvent()));
    EXPECT_EQ(std::vector<int>{4}, typed.got);
}

TEST_F(ContextServices, TimerAndMailServicesNeverTakeEachOthersHandlerRequests) {
    // Both services see every event of the queue; a mail handler's add request must not be
    // wrapped by the timer service (nor the other way round).
    PingMailHandler mailHandler;
    RecordingTimeHandler timeHandler;
    mailService.addMailHandler(&mailHandler);
    timerService.addHandler(&timeHandler);
    events.process();
    // The timer service is the mail service's first handler (for timer mails).
    EXPECT_EQ(2u, mailService.handlerCount());
    EXPECT_EQ(1u, timerService.handlerCount());

    PingMessage ping(5);
    postOffice.put(ping);
    mailService.dispatchPending();
    timerService.schedule(TimeEventPtr(new TickEvent()), 1);
    fire(0);
    EXPECT_EQ(std::vector<std::int32_t>{5}, mailHandler.values);
    EXPECT_EQ(1u, timeHandler.seen.size());

    mailService.removeMailHandler(&mailHandler);
    timerService.removeHandler(&timeHandler);
    events.process();
    EXPECT_EQ(1u, mailService.handlerCount());
    EXPECT_EQ(0u, timerService.handlerCount());
}

TEST_F(ContextServices, MailsBecomeMailEventsInMailboxOrderAndWakeUpMailsAreDropped) {
    PingMailHandler handler;
    mailService.addMailHandler(&handler);
    // Registration goes through the queue even from the context's own thread.
    EXPECT_EQ(1u, mailService.handlerCount());
    events.process();

    EXPECT_EQ(0, mailService.dispatchPending());
    for (std::int32_t v : {1, 2, 3}) {
        PingMessage m(v);
        postOffice.put(m);
    }
    zeb::activecxt::detail::InvocationMessage wake;
    postOffice.put(wake);
    const int before = events.dispatched;
    EXPECT_EQ(4, mailService.receiveAndDispatch());
    EXPECT_EQ(3, events.dispatched - before);
    EXPECT_EQ(4, mailService.mailCount());
    events.process();
    EXPECT_EQ((std::vector<std::int32_t>{1, 2, 3}), handler.values);
}

TEST_F(ContextServices, MailHandlerAddedTwiceAndRemovedOnceGetsEachMailOnce) {
    PingMailHandler handler;
    mailService.addMailHandler(&handler);
    mailService.addMailHandler(&handler);
    mailService.removeMailHandler(&handler);
    events.process();
    PingMessage m(9);
    postOffice.put(m);
    mailService.dispatchPending();
    events.process();
    EXPECT_EQ(std::vector<std::int32_t>{9}, handler.values);
}

TEST_F(ContextServices, MailOfAnUnknownIdIsReportedAndDroppedAndTheNextOnesStillArrive) {
    zeb::test::AssertReportRecorder asserts;
    PingMailHandler handler;
    mailService.addMailHandler(&handler);
    events.process();
    struct Stray : Message {
        Stray() : Message(-999) {}
        void pack(ZEBMail&) override {}
        void unpack(ZEBMail&) override {}
    } stray;
    PingMessage after(8);
    postOffice.put(stray);
    postOffice.put(after);
    EXPECT_NO_THROW(EXPECT_EQ(2, mailService.dispatchPending()));
    events.process();
    EXPECT_EQ(1, mailService.unknownMailCount());
    EXPECT_EQ(1, asserts.count());
    EXPECT_EQ(std::vector<std::int32_t>{8}, handler.values);
}

TEST_F(ContextServices, DiscardTakesEverythingWaitingAndQueuesNothing) {
    for (std::int32_t v : {1, 2}) {
        PingMessage m(v);
        postOffice.put(m);
    }
    const int before = events.dispatched;
    EXPECT_EQ(2, mailService.discardMails());
    EXPECT_EQ(before, events.dispatched);
    EXPECT_TRUE(postOffice.inbox.empty());
}

TEST_F(ContextServices, SendingGoesThroughThePostOfficeInTheSameMode) {
    PingMessage m(1);
    const ProcessIdent to(5, 0, 1);
    mailService.sendMail(m);
    mailService.sendMail(to, m);
    EXPECT_TRUE(mailService.sendMailTimeout(to, m, 10));
    mailService.sendUrgentMail(to, m);
    EXPECT_TRUE(mailService.sendUrgentMailTimeout(m, 10));
    EXPECT_TRUE(mailService.trySendMail(m));
    EXPECT_TRUE(mailService.trySendUrgentMail(to, m));
    std::vector<int> modes;
    for (const auto& s : postOffice.sent) {
        modes.push_back(s.second);
    }
    EXPECT_EQ((std::vector<int>{1, 1, 2, 3, 4, 5, 6}), modes);
}

TEST_F(ContextServices, NullCollaboratorsAndHandlersAreRefusedByName) {
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const std::vector<Case> cases = {
        {"pEventService", [&] { ACMailService s(nullptr, &postOffice, &factory, &pool); }},
        {"pPostOffice", [&] { ACMailService s(&events, nullptr, &factory, &pool); }},
        {"pMailEventFactory", [&] { ACMailService s(&events, &postOffice, nullptr, &pool); }},
        {"h", [&] { mailService.addMailHandler(nullptr); }},
        {"spEvent", [&] { timerService.schedule(TimeEventPtr(), 1); }},
        {"pTargetHandler", [&] { timerService.addHandler(nullptr); }},
    };
    for (const Case& c : cases) {
        try {
            c.make();
            ADD_FAILURE() << c.name << " accepted";
        } catch (const zeb::assert::AssertNotNullFailure& e) {
            EXPECT_NE(std::string::npos, std::string(e.what()).find(std::string("'") + c.name + "'"))
                << e.what();
        }
    }
}

} // namespace
