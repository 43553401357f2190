#pragma once

// The event service of an active context: a priority queue that any thread may fill and the
// handler tables that the context's thread offers each event to, one event at a time.

#include <atomic>
#include <boost/serialization/export.hpp>
#include <boost/serialization/split_member.hpp>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBGeneral/Source/event/EventProcessor.h"
#include "Base/ZEBGeneral/Source/event/IEventService.h"
#include <deque>
#include <functional>
#include <map>

#include "Base/ZEBBasic/Source/ZEBString.h"

namespace zeb::events {
class IEventRegistry;
}
namespace zeb::mail {
class IPostOffice;
}
namespace zeb::datapoint {
class StringDatapoint;
}

namespace zeb::activecxt {

// A wait for the context from inside its own handler: the context could never get to it.
class RtcException : public virtual zeb::exception::BaseException {
public:
    RtcException(const char* file, int line, const char* message) : BaseException(file, line, message) {}
    void describe(zeb::exception::MessageBuilder& builder) const override;
};

// Events by priority (higher first), equal priorities in arrival order: one first-in
// first-out queue per priority in use, so that a long queue costs no more per event than a
// short one.
class PriorityBuckets {
public:
    void push(const zeb::events::EventPtr& spEvent) {
        const std::int32_t priority = spEvent->priority();
        if (m_pLast == nullptr || m_lastPriority != priority) {
            m_pLast = &m_buckets[priority];
            m_lastPriority = priority;
        }
        m_pLast->push_back(spEvent);
        ++m_size;
    }
    // The first event, removed; the queue must not be empty.
    zeb::events::EventPtr take() {
        auto it = m_buckets.begin();
        while (it->second.empty()) {
            ++it;
        }
        zeb::events::EventPtr spEvent = std::move(it->second.front());
        it->second.pop_front();
        --m_size;
        return spEvent;
    }
    bool empty() const { return m_size == 0; }
    std::size_t size() const { return m_size; }

private:
    std::map<std::int32_t, std::deque<zeb::events::EventPtr>, std::greater<>> m_buckets;
    std::deque<zeb::events::EventPtr>* m_pLast = nullptr;
    std::int32_t m_lastPriority = 0;
    std::size_t m_size = 0;
};

class ACEventService : public zeb::events::IEventService {
public:
    // Without a registry the service uses the system registry proxy.
    explicit ACEventService(zeb::thread::IThread* pThread = nullptr,
                            zeb::events::IEventRegistry* pRegistry = nullptr);
    ~ACEventService() override;
    ACEventService(const ACEventService&) = delete;
    ACEventService& operator=(const ACEventService&) = delete;

    void dispatch(const zeb::events::EventPtr& spEvent) override;
    // A loaded service stands for a context elsewhere and has no thread here: it throws
    // NotSupportedOperationException.
    zeb::thread::IThread* thread() const override;
    // From another thread: blocks until handled. On the own thread: handles the queue at once,
    // or throws RtcException when called from inside a handler.
    void dispatchAndWait(const zeb::events::EventPtr& spEvent) override;
    void addHandler(zeb::events::IEventHandler* h) override;
    void removeHandler(zeb::events::IEventHandler* h) override;
    void publish(const zeb::events::EventPtr& spEvent) override;
    void distribute(const zeb::events::EventPtr& spEvent) override;
    void subscribe(const zeb::events::IEventSubscription* pSubscription) override;
    void subscribeAllModules(const zeb::events::IRemoteEventSubscription* pSubscription) override;
    void unsubscribe(const zeb::events::IEventSubscription* pSubscription) override;

    void setThread(zeb::thread::IThread* pThread) { m_pThread = pThread; }
    void setEventRegistry(zeb::events::IEventRegistry* pRegistry) { m_pRegistry = pRegistry; }
    zeb::events::IEventRegistry* eventRegistry() const;

    bool isOwnThread() const {
        return m_ownThread.load(std::memory_order_acquire) == std::this_thread::get_id();
    }
    int handlerCount() const { return m_processor.getHandlerCount(); }

    // The context's loop: serves events until stop. Runs on the context's thread.
    void runLoop();
    // Ends the loop after the event being handled; true when it ended within the time.
    bool stop(std::uint32_t timeoutMs);
    bool hasLoopRun() const { return m_loopEntered.load(); }
    // A context whose thread is driven from outside instead of by a loop of its own (the
    // synchronisation cycle calls it phase by phase): that thread claims the service here
    // before it serves the queue.
    void serveOnCallingThread() {
        m_ownThread.store(std::this_thread::get_id(), std::memory_order_release);
        m_loopEntered.store(true);
    }

    // A context with a mailbox: its thread sleeps in the mailbox, and a dispatch from another
    // thread wakes it with one urgent mail to its own process (dropped on arrival). Set before
    // the context runs. In such a context a handler's exception is not swallowed: it is
    // reported and ends the loop (see processEvents).
    void setPostOffice(zeb::mail::IPostOffice* pPostOffice) { m_pPostOffice = pPostOffice; }
    // Where the report of an uncaught exception is written.
    void setErrorDatapoint(zeb::datapoint::StringDatapoint* pDatapoint) { m_pErrorDatapoint = pDatapoint; }
    // On the own thread: serves every queued event, also those queued meanwhile. A handler's
    // exception is reported (one text line "Uncaught exception '<type>': <text>", the error
    // datapoint, an UncaughtExceptionEvent to every handler) and then leaves. From another
    // thread it only wakes the owner.
    void processEvents();
    // The loop of a context with a mailbox, on the context's thread: waitForWork (the mail
    // service's receive) then processEvents, until stop or an exception.
    void runMailLoop(const std::function<void()>& waitForWork);
    // The last report of an uncaught exception.
    const ZEBString& errorText() const { return m_errorText; }

    // Leaving the node, a service travels as the local proxy that the node's proxy factory
    // makes for it; loaded on another node it is a service that sends everything back there.
    void save(zeb::serialization::IOutputArchive& archive, unsigned int version) const;
    void load(zeb::serialization::IInputArchive& archive, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()
    bool isRemote() const { return static_cast<bool>(m_spForward); }

    static constexpr const char* kExportKey = "{F15CAA1A-C420-413f-B479-BA6CC6472B3A}";

private:
    void handleOne(const zeb::events::EventPtr& spEvent);
    void deliver(const zeb::events::EventPtr& spEvent);
    void wake();
    void reportUncaught(const char* typeName, const char* text);
    // Serves what is queued now (own thread only).
    void processQueued();

    zeb::thread::IThread* m_pThread;
    zeb::events::IEventRegistry* m_pRegistry;
    zeb::events::EventProcessor m_processor;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_ended;
    PriorityBuckets m_queue;
    // The queue's length for the look before sleeping (read without the lock).
    std::atomic<std::size_t> m_queueSize{0};
    static constexpr int kSpinRounds = 2000;
    bool m_waiting = false;
    bool m_stop = false;
    bool m_loopEnded = false;
    std::atomic<bool> m_loopEntered{false};
    bool m_inHandler = false;
    std::atomic<std::thread::id> m_ownThread{};
    // A loaded service stands for a context elsewhere: everything but dispatch is refused.
    void refuseWhenLoaded(int line) const;
    // Set in a loaded service: where its events go.
    std::shared_ptr<zeb::events::IEventDispatcher> m_spForward;
    mutable std::shared_ptr<zeb::events::IEventDispatcher> m_spSavedProxy;
    zeb::mail::IPostOffice* m_pPostOffice = nullptr;
    zeb::datapoint::StringDatapoint* m_pErrorDatapoint = nullptr;
    ZEBString m_errorText;
};

int acEventServiceExportAnchor();
inline const int kAcEventServiceExportAnchor = acEventServiceExportAnchor();

} // namespace zeb::activecxt

BOOST_CLASS_EXPORT_KEY2(zeb::activecxt::ACEventService, "{F15CAA1A-C420-413f-B479-BA6CC6472B3A}")
