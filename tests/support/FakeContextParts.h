#pragma once

// Stand-ins for the parts around a context's services, so that a service can be driven
// step by step on the test's thread: an event service whose queue the test processes, a
// thread whose "current" answer the test sets, a post office with a mailbox in memory and a
// timer factory that records what it was asked.

#include <atomic>
#include <deque>
#include <memory>
#include <vector>

#include "Base/ZEBGeneral/Source/Message.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"
#include "Base/ZEBGeneral/Source/event/EventProcessor.h"
#include "Base/ZEBGeneral/Source/event/IEventService.h"
#include "Base/ZEBGeneral/Source/mail/IPostOffice.h"
#include "Base/ZEBGeneral/Source/thread/IThread.h"
#include "Base/ZEBGeneral/Source/thread/ZEBTimerFactory.h"

namespace zeb::test {

class FakeThread : public zeb::thread::IThread {
public:
    ZEBString getName() const override { return ZEBString("FakeThread"); }
    bool isCurrentThread() const override { return current.load(); }
    void setPriority(int) override {}
    int getPriority() const override { return 0; }
    std::atomic<bool> current{true};
};

class FakeEventService : public zeb::events::IEventService {
public:
    void dispatch(const zeb::events::EventPtr& spEvent) override {
        ++dispatched;
        m_processor.post(spEvent);
    }
    zeb::thread::IThread* thread() const override { return const_cast<FakeThread*>(&fakeThread); }
    void dispatchAndWait(const zeb::events::EventPtr& spEvent) override {
        dispatch(spEvent);
        process();
    }
    void addHandler(zeb::events::IEventHandler* h) override { m_processor.addHandler(h); }
    void removeHandler(zeb::events::IEventHandler* h) override { m_processor.removeHandler(h); }
    void publish(const zeb::events::EventPtr&) override {}
    void distribute(const zeb::events::EventPtr&) override {}
    void subscribe(const zeb::events::IEventSubscription*) override {}
    void subscribeAllModules(const zeb::events::IRemoteEventSubscription*) override {}
    void unsubscribe(const zeb::events::IEventSubscription*) override {}

    // Delivers everything queued, as the context's thread would.
    void process() { m_processor.processEvents(false); }
    int handlerCount() const { return m_processor.getHandlerCount(); }

    FakeThread fakeThread;
    int dispatched = 0;

private:
    zeb::events::EventProcessor m_processor;
};

class FakePostOffice : public zeb::mail::IPostOffice {
public:
    void sendMail(Message& m) override { record(m, 1); }
    void sendMail(const ProcessIdent&, Message& m) override { record(m, 1); }
    bool sendMailTimeout(Message& m, std::int32_t) override { return record(m, 2); }
    bool sendMailTimeout(const ProcessIdent&, Message& m, std::int32_t) override { return record(m, 2); }
    void sendUrgentMail(Message& m) override { record(m, 3); }
    void sendUrgentMail(const ProcessIdent&, Message& m) override { record(m, 3); }
    bool sendUrgentMailTimeout(Message& m, std::int32_t) override { return record(m, 4); }
    bool sendUrgentMailTimeout(const ProcessIdent&, Message& m, std::int32_t) override {
        return record(m, 4);
    }
    bool trySendMail(Message& m) override { return record(m, 5); }
    bool trySendMail(const ProcessIdent&, Message& m) override { return record(m, 5); }
    bool trySendUrgentMail(Message& m) override { return record(m, 6); }
    bool trySendUrgentMail(const ProcessIdent&, Message& m) override { return record(m, 6); }

    void receiveMail(ZEBMail& mail) override {
        // The tests only wait when something is there.
        mail = inbox.front();
        inbox.pop_front();
    }
    bool receiveMail(ZEBMail& mail, std::int32_t) override { return tryReceiveMail(mail); }
    bool tryReceiveMail(ZEBMail& mail) override {
        if (inbox.empty()) {
            return false;
        }
        mail = inbox.front();
        inbox.pop_front();
        return true;
    }

    void put(Message& message) {
        ZEBMail mail;
        message.toMail(mail);
        inbox.push_back(mail);
    }

    std::deque<ZEBMail> inbox;
    std::vector<std::pair<std::int32_t, int>> sent; // message id, send mode 1..6

private:
    bool record(Message& m, int mode) {
        sent.emplace_back(m.messageId(), mode);
        return true;
    }
};

class FakeTimer : public zeb::thread::IZEBTimer {
public:
    void start() override { ++starts; }
    void stop() override { ++stops; }
    std::int32_t id() const override { return m_id; }
    bool isPeriodic() const override { return m_periodic; }
    void setTimeout(std::int32_t ms) override { timeMs = ms; }
    void setPeriodic(bool periodic) override { m_periodic = periodic; }
    void setId(std::int32_t id) override { m_id = id; }
    void setReceiver(const ProcessIdent& r) override { receiver = r; }

    int starts = 0;
    int stops = 0;
    std::int32_t timeMs = -1;
    ProcessIdent receiver;

private:
    std::int32_t m_id = 0;
    bool m_periodic = true;
};

class FakeTimerFactory : public zeb::thread::IZEBTimerFactory {
public:
    std::shared_ptr<zeb::thread::IZEBTimer> createTimer(const ProcessIdent&, bool, std::int32_t) override {
        return createTimer();
    }
    std::shared_ptr<zeb::thread::IZEBTimer> createTimer() override {
        auto spTimer = std::make_shared<FakeTimer>();
        timers.push_back(spTimer);
        return spTimer;
    }
    std::vector<std::shared_ptr<FakeTimer>> timers;
};

} // namespace zeb::test
