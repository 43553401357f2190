#pragma once

// A stand-in for an active context with a real thread: an event service whose own thread
// serves its queue, and a timer service that dispatches each scheduled time event into it
// when due; it executes command events itself. For code that must see foreign-thread dispatch and its
// own-thread shortcut. Besides, what the context tests hand to contexts and how they follow
// what the contexts did.

#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Base/ZEBGeneral/Source/Message.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"
#include "Base/ZEBGeneral/Source/event/CommandEvent.h"
#include "Base/ZEBGeneral/Source/event/EventHandler.h"
#include "Base/ZEBGeneral/Source/event/EventProcessor.h"
#include "Base/ZEBGeneral/Source/event/IEventService.h"
#include "Base/ZEBGeneral/Source/thread/IThread.h"
#include "Base/ZEBGeneral/Source/time/ITimerService.h"

namespace ctxtest {

inline constexpr auto kBound = std::chrono::seconds(5);

// An event with a number, so that the order of handling shows.
class Numbered : public zeb::events::Event {
public:
    explicit Numbered(int n, std::int32_t priority = 2) : Event(priority, 0), n(n) {}
    Numbered(const Numbered&) = default;
    ZEB_EVENT_CHAIN(Numbered, zeb::events::Event)
    int n;
};

// A mail message with one number; the id tells the tests' kinds apart.
template <std::int32_t Id> class NumberMessage : public Message {
public:
    static constexpr std::int32_t kId = Id;
    NumberMessage() : Message(kId) {}
    explicit NumberMessage(std::int32_t v) : Message(kId), value(v) {}
    void pack(ZEBMail& mail) override { mail.writeInt32(value); }
    void unpack(ZEBMail& mail) override { value = mail.readInt32(); }
    std::int32_t value = 0;
};

// A log of what reached a context's handlers, with bounded waits for it.
class Journal {
public:
    void note(const std::string& entry) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_entries.push_back(entry);
        m_changed.notify_all();
    }
    bool waitUntil(const std::function<bool(const std::vector<std::string>&)>& done) {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, kBound, [&] { return done(m_entries); });
    }
    bool waitForCount(std::size_t n) {
        return waitUntil([n](const std::vector<std::string>& entries) { return entries.size() >= n; });
    }
    std::vector<std::string> entries() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_entries;
    }
    std::size_t size() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_entries.size();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::string> m_entries;
};

class CallEvent : public zeb::events::Event {
public:
    CallEvent(const void* pOwner, std::function<void()> call)
        : Event(2, 0), owner(pOwner), call(std::move(call)) {}
    CallEvent(const CallEvent&) = default;
    ZEB_EVENT_CHAIN(CallEvent, zeb::events::Event)
    const void* owner;
    std::function<void()> call;
};

class ThreadedEventService
    : public zeb::events::IEventService,
      private zeb::events::EventHandler<zeb::util::TypeList<CallEvent, zeb::events::CommandEvent>> {
public:
    ThreadedEventService() : m_thread(*this) {
        m_processor.addHandler(static_cast<zeb::events::IEventHandler*>(this));
        m_worker = std::thread([this] { loop(); });
    }
    ~ThreadedEventService() override {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
            m_wake.notify_all();
        }
        m_worker.join();
    }

    void dispatch(const zeb::events::EventPtr& spEvent) override {
        m_processor.post(spEvent);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pending = true;
        m_wake.notify_all();
    }
    zeb::thread::IThread* thread() const override { return const_cast<ContextThread*>(&m_thread); }
    void dispatchAndWait(const zeb::events::EventPtr& spEvent) override {
        dispatch(spEvent);
        runAndWait([] {});
    }
    void addHandler(zeb::events::IEventHandler* h) override {
        std::lock_guard<std::recursive_mutex> lock(m_serve);
        m_processor.addHandler(h);
    }
    void removeHandler(zeb::events::IEventHandler* h) override {
        std::lock_guard<std::recursive_mutex> lock(m_serve);
        m_processor.removeHandler(h);
    }
    void publish(const zeb::events::EventPtr&) override {}
    void distribute(const zeb::events::EventPtr&) override {}
    void subscribe(const zeb::events::IEventSubscription*) override {}
    void subscribeAllModules(const zeb::events::IRemoteEventSubscription*) override {}
    void unsubscribe(const zeb::events::IEventSubscription*) override {}

    // Runs the call on the context's thread after what is queued now, and returns once the
    // context has finished offering that event to all its handlers; false when it did not
    // come to that in time.
    bool runAndWait(std::function<void()> call) {
        bool called = false;
        std::uint64_t passOfCall = 0;
        dispatch(zeb::events::EventPtr(new CallEvent(this, [&] {
            call();
            std::lock_guard<std::mutex> lock(m_mutex);
            called = true;
            passOfCall = m_passes;
        })));
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_passDone.wait_for(lock, kBound, [&] { return called && m_passes > passOfCall; });
    }

    bool isContextThread() const { return std::this_thread::get_id() == m_worker.get_id(); }

private:
    class ContextThread : public zeb::thread::IThread {
    public:
        explicit ContextThread(ThreadedEventService& owner) : m_owner(owner) {}
        ZEBString getName() const override { return ZEBString("TestContext"); }
        bool isCurrentThread() const override { return m_owner.isContextThread(); }
        void setPriority(int) override {}
        int getPriority() const override { return 0; }

    private:
        ThreadedEventService& m_owner;
    };

    // Commands run in the context's thread, as in every context's event service.
    void handle(const zeb::events::CommandEvent& event) override { event.executeCommand(); }
    void handle(const CallEvent& event) override {
        if (event.owner == this) {
            event.call();
        }
    }

    void loop() {
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [&] { return m_pending || m_stop; });
                if (m_stop) {
                    return;
                }
                m_pending = false;
            }
            {
                std::lock_guard<std::recursive_mutex> serve(m_serve);
                m_processor.processEvents(true);
            }
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_passes;
            m_passDone.notify_all();
        }
    }

    ContextThread m_thread;
    zeb::events::EventProcessor m_processor;
    std::recursive_mutex m_serve;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_pending = false;
    bool m_stop = false;
    // Completed passes over the queue.
    std::uint64_t m_passes = 0;
    std::condition_variable m_passDone;
    std::thread m_worker;
};

// Dispatches each scheduled time event into the event service when it is due.
class ThreadedTimerService : public zeb::time::ITimerService {
public:
    explicit ThreadedTimerService(zeb::events::IEventService& service) : m_service(service) {
        m_worker = std::thread([this] { loop(); });
    }
    ~ThreadedTimerService() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
            m_wake.notify_all();
        }
        m_worker.join();
    }

    zeb::time::ITimeStampProvider* timeStampProvider() override { return nullptr; }
    void schedule(const zeb::time::TimeEventPtr& spEvent, std::int32_t timeMs) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_due.emplace(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeMs), spEvent);
        ++scheduled;
        m_wake.notify_all();
    }
    void schedulePeriodic(const zeb::time::TimeEventPtr& spEvent, std::int32_t periodMs) override {
        schedule(spEvent, periodMs);
    }
    void cancel(const zeb::time::TimeEventPtr&) override {}
    void addHandler(zeb::time::ITimeEventHandler*) override {}
    void removeHandler(zeb::time::ITimeEventHandler*) override {}

    int scheduledCount() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return scheduled;
    }

private:
    void loop() {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_stop) {
            if (m_due.empty()) {
                m_wake.wait(lock);
                continue;
            }
            auto first = m_due.begin();
            if (m_wake.wait_until(lock, first->first) == std::cv_status::timeout) {
                auto it = m_due.begin();
                if (it != m_due.end() && it->first <= std::chrono::steady_clock::now()) {
                    zeb::events::EventPtr spEvent(it->second);
                    m_due.erase(it);
                    lock.unlock();
                    m_service.dispatch(spEvent);
                    lock.lock();
                }
            }
        }
    }

    zeb::events::IEventService& m_service;
    std::multimap<std::chrono::steady_clock::time_point, zeb::time::TimeEventPtr> m_due;
    int scheduled = 0;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_worker;
};

} // namespace ctxtest
