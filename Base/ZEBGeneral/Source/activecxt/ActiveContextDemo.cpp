#include "Base/ZEBGeneral/Source/activecxt/ActiveContextDemo.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Base/Hw/Posix/OsShell.h"
#include "Base/ZEBGeneral/Source/Message.h"
#include "Base/ZEBGeneral/Source/ProcessMap.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"
#include "Base/ZEBGeneral/Source/activecxt/ActiveContext.h"
#include "Base/ZEBGeneral/Source/activecxt/ErrorEvents.h"
#include "Base/ZEBGeneral/Source/activecxt/ThisActiveContextStartedEvent.h"
#include "Base/ZEBGeneral/Source/datapoint/TypedDatapoints.h"
#include "Base/ZEBGeneral/Source/event/EventHandler.h"
#include "Base/ZEBGeneral/Source/mail/IMailService.h"
#include "Base/ZEBGeneral/Source/mail/MailEventFactory.h"
#include "Base/ZEBGeneral/Source/mail/SingleMailHandler.h"
#include "Base/ZEBGeneral/Source/mail/ZEBMailEvent.h"
#include "Base/ZEBGeneral/Source/messaging/IMessageService.h"
#include "Base/ZEBGeneral/Source/messaging/MessageNotHandledEvent.h"
#include "Base/ZEBGeneral/Source/thread/IThread.h"
#include "Base/ZEBGeneral/Source/time/ITimerService.h"

namespace zeb::activecxt {

namespace {

using zeb::events::Event;
using zeb::events::EventPtr;

constexpr std::chrono::milliseconds kWait(5000);

// What the contexts' handlers saw, for the demo's thread to wait on.
class Journal {
public:
    void note(const std::string& key) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_seen.push_back(key);
        m_changed.notify_all();
    }
    int count(const std::string& key) {
        std::lock_guard<std::mutex> lock(m_lock);
        return countLocked(key);
    }
    // True when key was noted at least n times within the wait.
    bool waitFor(const std::string& key, int n = 1) {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, kWait, [&] { return countLocked(key) >= n; });
    }
    void setText(const std::string& key, const std::string& text) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_texts.emplace_back(key, text);
    }
    std::string text(const std::string& key) {
        std::lock_guard<std::mutex> lock(m_lock);
        for (auto it = m_texts.rbegin(); it != m_texts.rend(); ++it) {
            if (it->first == key) {
                return it->second;
            }
        }
        return {};
    }

private:
    int countLocked(const std::string& key) const {
        int n = 0;
        for (const auto& s : m_seen) {
            n += s == key ? 1 : 0;
        }
        return n;
    }
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::string> m_seen;
    std::vector<std::pair<std::string, std::string>> m_texts;
};

class DemoEvent : public Event {
public:
    explicit DemoEvent(int n) : n(n) {}
    DemoEvent(const DemoEvent&) = default;
    ZEB_EVENT_CHAIN(DemoEvent, Event)
    int n;
};
class SendRequestEvent : public Event {
public:
    SendRequestEvent() = default;
    SendRequestEvent(const SendRequestEvent&) = default;
    ZEB_EVENT_CHAIN(SendRequestEvent, Event)
};
class SendUnwantedEvent : public Event {
public:
    SendUnwantedEvent() = default;
    SendUnwantedEvent(const SendUnwantedEvent&) = default;
    ZEB_EVENT_CHAIN(SendUnwantedEvent, Event)
};
class BoomEvent : public Event {
public:
    BoomEvent() = default;
    BoomEvent(const BoomEvent&) = default;
    ZEB_EVENT_CHAIN(BoomEvent, Event)
};
class TickEvent : public zeb::time::TimeEvent {
public:
    explicit TickEvent(const char* name) : name(name) {}
    TickEvent(const TickEvent&) = default;
    ZEB_EVENT_CHAIN(TickEvent, zeb::time::TimeEvent)
    std::string name;
};

class PingMessage : public zeb::messaging::IMessage {};
class PongMessage : public zeb::messaging::IMessage {};
class UnwantedMessage : public zeb::messaging::IMessage {};

class DemoMail : public Message {
public:
    static constexpr std::int32_t kId = 4712;
    DemoMail() : Message(kId) {}
    explicit DemoMail(std::int32_t v) : Message(kId), value(v) {}
    void pack(ZEBMail& mail) override { mail.writeInt32(value); }
    void unpack(ZEBMail& mail) override { value = mail.readInt32(); }
    std::int32_t value = 0;
};
using DemoMailEvent = zeb::mail::ZEBMailEvent<DemoMail, DemoMail::kId>;

// The replies that A waits for.
class ReplyCatcher : public zeb::messaging::IMessageHandler {
public:
    explicit ReplyCatcher(Journal& journal) : m_journal(journal) {}
    bool handle(const zeb::messaging::MessagePtr& spMessage, const zeb::messaging::MessageInfoPtr& spInfo,
                const zeb::messaging::MessageEndPointPtr&) override {
        if (dynamic_cast<PongMessage*>(spMessage.get()) == nullptr) {
            return false;
        }
        m_journal.setText("reply", "reply " + std::to_string(spInfo->getMessageId()) + " with reply-to " +
                                       std::to_string(spInfo->getReplyToId()));
        m_journal.note("reply");
        return true;
    }

private:
    Journal& m_journal;
};

// Everything A's own handlers do.
class ContextAHandler
    : public zeb::events::EventHandler<
          zeb::util::TypeList<DemoEvent, SendRequestEvent, SendUnwantedEvent,
                              zeb::messaging::MessageNotHandledEvent, ThisActiveContextStartedEvent>> {
public:
    ContextAHandler(Journal& journal, ActiveContext& a, ActiveContext& b)
        : m_journal(journal), m_a(a), m_b(b), m_replies(journal) {}

    void handle(const DemoEvent& e) override {
        m_journal.note("A:" + std::to_string(e.n) + (m_a.thread()->isCurrentThread() ? ":own" : ":foreign"));
    }
    void handle(const SendRequestEvent&) override {
        auto spInfo = m_a.messageService()->send(std::make_shared<PingMessage>(),
                                                 m_b.messageService()->endPoint(), &m_replies);
        m_journal.setText("request", std::to_string(spInfo->getMessageId()));
    }
    void handle(const SendUnwantedEvent&) override {
        auto spInfo = m_a.messageService()->send(std::make_shared<UnwantedMessage>(),
                                                 m_b.messageService()->endPoint(), nullptr);
        m_journal.setText("unwanted", std::to_string(spInfo->getMessageId()));
    }
    void handle(const zeb::messaging::MessageNotHandledEvent& e) override {
        m_journal.setText("notHandled", std::to_string(e.getInfo()->getMessageId()));
        m_journal.note("notHandled");
    }
    void handle(const ThisActiveContextStartedEvent&) override { m_journal.note("A:started"); }

private:
    Journal& m_journal;
    ActiveContext& m_a;
    ActiveContext& m_b;
    ReplyCatcher m_replies;
};

// A handler that foreign threads add and remove.
class ExtraHandler : public zeb::events::EventHandler<zeb::util::TypeList<DemoEvent>> {
public:
    explicit ExtraHandler(Journal& journal) : m_journal(journal) {}
    void handle(const DemoEvent& e) override { m_journal.note("extra:" + std::to_string(e.n)); }

private:
    Journal& m_journal;
};

class TickCounter : public zeb::time::ITimeEventHandler {
public:
    explicit TickCounter(Journal& journal) : m_journal(journal) {}
    bool handle(const zeb::time::TimeEvent& e) override {
        const auto* pTick = dynamic_cast<const TickEvent*>(&e);
        if (pTick == nullptr) {
            return false;
        }
        m_journal.note("tick:" + pTick->name);
        return true;
    }

private:
    Journal& m_journal;
};

class DemoMailHandler : public zeb::mail::SingleMailHandler<DemoMailEvent> {
public:
    explicit DemoMailHandler(Journal& journal) : m_journal(journal) {}
    void handle(const DemoMailEvent& e) override {
        m_journal.setText("mail", "value " + std::to_string(e.message().value) + " from process " +
                                      std::to_string(e.mail().getSender().processId()));
        m_journal.note("mail");
    }

private:
    Journal& m_journal;
};

// B answers pings and takes nothing else.
class PingAnswerer : public zeb::messaging::IMessageHandler {
public:
    explicit PingAnswerer(ActiveContext& b) : m_b(b) {}
    bool handle(const zeb::messaging::MessagePtr& spMessage, const zeb::messaging::MessageInfoPtr& spInfo,
                const zeb::messaging::MessageEndPointPtr& spSender) override {
        if (dynamic_cast<PingMessage*>(spMessage.get()) == nullptr) {
            return false;
        }
        m_b.messageService()->reply(std::make_shared<PongMessage>(), *spInfo, spSender);
        return true;
    }

private:
    ActiveContext& m_b;
};

class ContextBHandler
    : public zeb::events::EventHandler<zeb::util::TypeList<BoomEvent, zeb::events::UncaughtExceptionEvent>> {
public:
    explicit ContextBHandler(Journal& journal) : m_journal(journal) {}
    void handle(const BoomEvent&) override { throw std::runtime_error("handler failed on purpose"); }
    void handle(const zeb::events::UncaughtExceptionEvent& e) override {
        m_journal.setText("uncaught", e.text().text());
        m_journal.note("uncaught");
    }

private:
    Journal& m_journal;
};

} // namespace

int runActiveContextDemo(std::ostream& out, std::int32_t firstProcessId) {
    int failures = 0;
    auto step = [&](int n, bool ok, const std::string& text) {
        out << n << (ok ? " ok   " : " FAIL ") << text << "\n";
        failures += ok ? 0 : 1;
    };

    for (std::int32_t pid : {firstProcessId, firstProcessId + 1}) {
        if (!ProcessMap::instance()->isKnown(pid, 0)) {
            ProcessMap::instance()->add(ProcessMapEntry(pid, 0, "DemoContext"));
        }
    }
    Journal journal;
    static DemoMailEvent::Creator s_mailCreator;
    zeb::mail::SingletonMailEventFactory::instance()->registerCreator(&s_mailCreator);

    // Both contexts live for the rest of the program, as contexts do: B ends its loop on
    // purpose in the last step.
    auto* pA = new ActiveContext("DemoContextA", ProcessIdent(firstProcessId), 20);
    auto* pB = new ActiveContext("DemoContextB", ProcessIdent(firstProcessId + 1), 20);
    ActiveContext& a = *pA;
    ActiveContext& b = *pB;
    b.setPassOnUncaught(false);

    auto* pAHandler = new ContextAHandler(journal, a, b);
    auto* pExtra = new ExtraHandler(journal);
    auto* pTicks = new TickCounter(journal);
    auto* pMailHandler = new DemoMailHandler(journal);
    auto* pAnswerer = new PingAnswerer(b);
    auto* pBHandler = new ContextBHandler(journal);
    a.getEventService()->addHandler(pAHandler);
    a.timerService()->addHandler(pTicks);
    a.mailService()->addMailHandler(pMailHandler);
    b.messageService()->addMessageHandler(pAnswerer);
    b.getEventService()->addHandler(pBHandler);
    a.start();
    b.start();
    oshStartAllProcesses();
    journal.waitFor("A:started");

    // 1, 2: dispatch from a foreign thread, and dispatch and wait.
    a.getEventService()->dispatch(EventPtr(new DemoEvent(1)));
    step(1, journal.waitFor("A:1:own"),
         "dispatch from a foreign thread: DemoEvent 1 handled on DemoContextA's thread");
    a.getEventService()->dispatchAndWait(EventPtr(new DemoEvent(2)));
    step(2, journal.count("A:2:own") == 1, "dispatchAndWait: returned after DemoEvent 2 was handled");

    // 3, 4: a handler added and removed by other threads.
    std::thread([&] { a.getEventService()->addHandler(pExtra); }).join();
    a.getEventService()->dispatchAndWait(EventPtr(new DemoEvent(3)));
    step(3, journal.count("extra:3") == 1, "handler added from a foreign thread received DemoEvent 3");
    std::thread([&] { a.getEventService()->removeHandler(pExtra); }).join();
    a.getEventService()->dispatchAndWait(EventPtr(new DemoEvent(4)));
    step(4, journal.count("extra:4") == 0 && journal.count("A:4:own") == 1,
         "handler removed from a foreign thread did not receive DemoEvent 4");

    // 5, 6: timers.
    const auto started = std::chrono::steady_clock::now();
    a.timerService()->schedule(zeb::time::TimeEventPtr(new TickEvent("once")), 20);
    const bool once = journal.waitFor("tick:once");
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
            .count();
    step(5, once && elapsed >= 19, "one-shot timer of 20 ms fired after " + std::to_string(elapsed) + " ms");
    zeb::time::TimeEventPtr spPeriodic(new TickEvent("periodic"));
    a.timerService()->schedulePeriodic(spPeriodic, 10);
    const bool three = journal.waitFor("tick:periodic", 3);
    a.timerService()->cancel(spPeriodic);
    a.getEventService()->dispatchAndWait(EventPtr(new DemoEvent(5)));
    const int afterCancel = journal.count("tick:periodic");
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    a.getEventService()->dispatchAndWait(EventPtr(new DemoEvent(6)));
    step(6, three && journal.count("tick:periodic") == afterCancel && journal.count("tick:once") == 1,
         "periodic timer of 10 ms fired " + std::to_string(afterCancel) +
             " times; after its cancel no tick in 60 ms");

    // 7: a process mail to A becomes a mail event in A.
    DemoMail mail(7);
    b.mailService()->sendMail(a.process(), mail);
    const bool mailed = journal.waitFor("mail");
    step(7, mailed,
         "process mail " + std::to_string(DemoMail::kId) +
             " became a mail event in A: " + journal.text("mail"));

    // 8: a message with its correlated reply.
    a.getEventService()->dispatch(EventPtr(new SendRequestEvent()));
    const bool replied = journal.waitFor("reply");
    step(8, replied && journal.text("reply").find("reply-to " + journal.text("request")) != std::string::npos,
         "message " + journal.text("request") + " from A to B answered: " + journal.text("reply"));

    // 9: a message nobody takes comes back as MessageNotHandledEvent.
    a.getEventService()->dispatch(EventPtr(new SendUnwantedEvent()));
    const bool notHandled = journal.waitFor("notHandled");
    step(9, notHandled && journal.text("notHandled") == journal.text("unwanted"),
         "message " + journal.text("unwanted") +
             " handled by nobody came back as MessageNotHandledEvent for message " +
             journal.text("notHandled"));

    // 10: the status datapoints.
    const std::string statusA = a.statusDatapoint()->get().text();
    const std::string statusB = b.statusDatapoint()->get().text();
    step(10, statusA == "Started" && statusB == "Started",
         "status datapoints: DemoContextA = \"" + statusA + "\", DemoContextB = \"" + statusB + "\"");

    // 11: a handler that throws; its context reports and ends its loop.
    b.getEventService()->dispatch(EventPtr(new BoomEvent()));
    const bool reported = journal.waitFor("uncaught");
    const std::string text = journal.text("uncaught");
    step(11,
         reported && text == "Uncaught exception 'std::runtime_error': handler failed on purpose" &&
             std::string(b.errorDatapoint()->get().text()) == text,
         "throwing handler reported: " + text);
    return failures;
}

} // namespace zeb::activecxt
