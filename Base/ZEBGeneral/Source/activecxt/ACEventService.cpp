#include "Base/ZEBGeneral/Source/activecxt/ACEventService.h"

#include <boost/core/demangle.hpp>
#include <boost/serialization/base_object.hpp>
#include <cstdio>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/serialization/SerializationExport.h"
#include "Base/ZEBGeneral/Source/event/CommandEvent.h"
#include "Base/ZEBGeneral/Source/event/EventDispatcherProxyFactory.h"
#include "Base/ZEBGeneral/Source/event/IEventHandler.h"
#include "Base/ZEBGeneral/Source/event/IEventRegistry.h"
#include "Base/ZEBGeneral/Source/event/detail/SystemEventRegistryProxy.h"
#include "Base/Hw/Posix/ZEBConsole.h"
#include "Base/ZEBGeneral/Source/activecxt/ErrorEvents.h"
#include "Base/ZEBGeneral/Source/activecxt/InvocationMessage.h"
#include "Base/ZEBGeneral/Source/datapoint/TypedDatapoints.h"
#include "Base/ZEBGeneral/Source/mail/IPostOffice.h"
#include "Base/ZEBGeneral/Source/thread/OsEventPool.h"

namespace zeb::activecxt {

using zeb::events::Event;
using zeb::events::EventPtr;

void RtcException::describe(zeb::exception::MessageBuilder& builder) const {
    describeLocation(builder);
    builder << " " << message() << ".";
}

namespace {

// Carries a handler change made from another thread into the context.
class HandlerOperationEvent : public Event {
public:
    // Priority 5: handler changes overtake the waiting events of the usual priority 2 and the
    // timer and mail services' own requests (3), which need their handlers in place.
    HandlerOperationEvent(zeb::events::IEventHandler* h, bool add) : Event(5, 0), m_handler(h), m_add(add) {}
    HandlerOperationEvent(const HandlerOperationEvent&) = default;
    ZEB_EVENT_CHAIN(HandlerOperationEvent, Event)
    zeb::events::IEventHandler* handler() const { return m_handler; }
    bool add() const { return m_add; }

private:
    zeb::events::IEventHandler* m_handler;
    bool m_add;
};

// An event whose sender waits until the context has handled it; keeps the event's priority.
class DispatchAndWaitEvent : public Event {
public:
    DispatchAndWaitEvent(const EventPtr& spEvent, zeb::thread::IOsEvent* pDone)
        : Event(spEvent->priority(), 0), m_spEvent(spEvent), m_pDone(pDone) {}
    DispatchAndWaitEvent(const DispatchAndWaitEvent&) = default;
    ZEB_EVENT_CHAIN(DispatchAndWaitEvent, Event)
    const EventPtr& event() const { return m_spEvent; }
    zeb::thread::IOsEvent* done() const { return m_pDone; }

private:
    EventPtr m_spEvent;
    zeb::thread::IOsEvent* m_pDone;
};

} // namespace

ACEventService::ACEventService(zeb::thread::IThread* pThread, zeb::events::IEventRegistry* pRegistry)
    : m_pThread(pThread), m_pRegistry(pRegistry) {}

ACEventService::~ACEventService() = default;

zeb::events::IEventRegistry* ACEventService::eventRegistry() const {
    if (m_pRegistry != nullptr) {
        return m_pRegistry;
    }
    return &zeb::events::detail::SystemEventRegistryProxy::instance();
}

void ACEventService::refuseWhenLoaded(int line) const {
    if (m_spForward) {
        throw zeb::exception::NotSupportedOperationException(
            __FILE__, line,
            "ACEventServiceProxy only supports the        functions defined in IEventDispatcher");
    }
}

zeb::thread::IThread* ACEventService::thread() const {
    refuseWhenLoaded(__LINE__);
    return m_pThread;
}

void ACEventService::dispatch(const EventPtr& spEvent) {
    zeb::assert::assertNotNull(spEvent.get(), "spEvent", __FILE__, __LINE__);
    if (m_spForward) {
        m_spForward->dispatch(spEvent);
        return;
    }
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_queue.push(spEvent);
        m_queueSize.store(m_queue.size(), std::memory_order_relaxed);
        wake = m_waiting;
    }
    if (wake) {
        m_wake.notify_one();
    }
    if (m_pPostOffice != nullptr && !isOwnThread()) {
        this->wake();
    }
}

void ACEventService::wake() {
    // Urgent and without waiting: when the mailbox is full the wake-up is lost, and the queued
    // events wait for the next mail that wakes the thread.
    detail::InvocationMessage message;
    m_pPostOffice->trySendUrgentMail(message);
}

void ACEventService::dispatchAndWait(const EventPtr& spEvent) {
    refuseWhenLoaded(__LINE__);
    if (isOwnThread()) {
        if (m_inHandler) {
            // Names the event whose wait would never end.
            ZEB_THROW(RtcException, spEvent->typeName());
        }
        dispatch(spEvent);
        if (m_pPostOffice != nullptr) {
            processEvents();
        } else {
            processQueued();
        }
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_stop || m_loopEnded) {
            // A stopped context handles nothing more; nobody would ever wake the caller.
            return;
        }
    }
    zeb::thread::PooledOsEvent done(zeb::thread::SingletonOsEventPool::instance());
    done->reset();
    dispatch(EventPtr(new DispatchAndWaitEvent(spEvent, done.get())));
    done->wait();
}

void ACEventService::addHandler(zeb::events::IEventHandler* h) {
    refuseWhenLoaded(__LINE__);
    if (isOwnThread()) {
        m_processor.addHandler(h);
        return;
    }
    zeb::assert::assertNotNull(h, "h", __FILE__, __LINE__);
    dispatch(EventPtr(new HandlerOperationEvent(h, true)));
}

void ACEventService::removeHandler(zeb::events::IEventHandler* h) {
    refuseWhenLoaded(__LINE__);
    if (isOwnThread()) {
        m_processor.removeHandler(h);
        return;
    }
    zeb::assert::assertNotNull(h, "h", __FILE__, __LINE__);
    if (m_pPostOffice != nullptr) {
        // Returns once the handler is out: the caller may destroy it right away.
        dispatchAndWait(EventPtr(new HandlerOperationEvent(h, false)));
        return;
    }
    dispatch(EventPtr(new HandlerOperationEvent(h, false)));
}

void ACEventService::publish(const EventPtr& spEvent) {
    refuseWhenLoaded(__LINE__);
    eventRegistry()->getOwnDispatcher()->dispatch(spEvent);
}

void ACEventService::distribute(const EventPtr& spEvent) {
    refuseWhenLoaded(__LINE__);
    eventRegistry()->getDistributedDispatcher()->dispatch(spEvent);
}

void ACEventService::subscribe(const zeb::events::IEventSubscription* pSubscription) {
    refuseWhenLoaded(__LINE__);
    eventRegistry()->subscribe(pSubscription, this);
}

void ACEventService::subscribeAllModules(const zeb::events::IRemoteEventSubscription* pSubscription) {
    refuseWhenLoaded(__LINE__);
    eventRegistry()->subscribeAllModules(pSubscription, this);
}

void ACEventService::unsubscribe(const zeb::events::IEventSubscription* pSubscription) {
    refuseWhenLoaded(__LINE__);
    eventRegistry()->unsubscribe(pSubscription);
}

void ACEventService::handleOne(const EventPtr& spEvent) {
    const std::type_info& type = typeid(*spEvent);
    if (type == typeid(HandlerOperationEvent)) {
        const auto& op = static_cast<const HandlerOperationEvent&>(*spEvent);
        if (op.add()) {
            m_processor.addHandler(op.handler());
        } else {
            m_processor.removeHandler(op.handler());
        }
        return;
    }
    if (type == typeid(DispatchAndWaitEvent)) {
        const auto& wrapper = static_cast<const DispatchAndWaitEvent&>(*spEvent);
        // The waiting caller is released also when a handler throws.
        struct Release {
            zeb::thread::IOsEvent* pDone;
            ~Release() { pDone->set(); }
        } release{wrapper.done()};
        handleOne(wrapper.event());
        return;
    }
    deliver(spEvent);
}

void ACEventService::deliver(const EventPtr& spEvent) {
    struct InHandler {
        bool& flag;
        explicit InHandler(bool& f) : flag(f) { flag = true; }
        ~InHandler() { flag = false; }
    } inHandler(m_inHandler);
    if (typeid(*spEvent) == typeid(zeb::events::CommandEvent)) {
        // Commands are the service's own business, as if its first handler took them: they
        // run here, in the owning thread, and no other handler sees them.
        const auto& command = static_cast<const zeb::events::CommandEvent&>(*spEvent);
        if (m_pPostOffice != nullptr) {
            command.executeCommand();
            return;
        }
        try {
            command.executeCommand();
        } catch (...) {
            // The queue-only loop goes on after a failing handler; a failing command alike.
            ZEB_ASSERT_FAILED();
        }
        return;
    }
    if (m_pPostOffice == nullptr) {
        // A handler's exception is swallowed here; the context goes on with the next event.
        m_processor.deliver(spEvent);
        return;
    }
    // The processor lets a handler's exception leave (a non-standard one as its
    // BaseException "Unknown exception caught during event processing.").
    m_processor.post(spEvent);
    m_processor.processEvents(false);
}

void ACEventService::processEvents() {
    if (!isOwnThread()) {
        if (m_pPostOffice != nullptr) {
            wake();
        }
        return;
    }
    try {
        processQueued();
    } catch (const std::exception& e) {
        reportUncaught(boost::core::demangle(typeid(e).name()).c_str(), e.what());
        throw;
    } catch (...) {
        static const zeb::exception::BaseException s_unknown(__FILE__, __LINE__,
                                                             "Unknown exception in processEvents().");
        reportUncaught(boost::core::demangle(typeid(s_unknown).name()).c_str(), s_unknown.what());
        throw zeb::exception::BaseException(s_unknown);
    }
}

void ACEventService::reportUncaught(const char* typeName, const char* text) {
    char line[300];
    std::snprintf(line, sizeof line, "Uncaught exception '%s': %s", typeName, text);
    m_errorText = line;
    textPrintf("%s", line);
    if (m_pErrorDatapoint != nullptr) {
        m_pErrorDatapoint->set(m_errorText);
    }
    // Every handler hears of it; what they throw now is swallowed.
    m_processor.deliver(EventPtr(new zeb::events::UncaughtExceptionEvent(m_errorText)));
}

void ACEventService::runMailLoop(const std::function<void()>& waitForWork) {
    m_ownThread.store(std::this_thread::get_id(), std::memory_order_release);
    m_loopEntered.store(true);
    auto stopping = [this] {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_stop;
    };
    try {
        while (!stopping()) {
            waitForWork();
            if (stopping()) {
                break;
            }
            processEvents();
        }
    } catch (...) {
        // The context handles nothing more; whoever waits for its end need not wait.
        std::lock_guard<std::mutex> lock(m_lock);
        m_loopEnded = true;
        m_ended.notify_all();
        throw;
    }
    std::lock_guard<std::mutex> lock(m_lock);
    m_loopEnded = true;
    m_ended.notify_all();
}

void ACEventService::processQueued() {
    for (;;) {
        EventPtr spEvent;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_queue.empty()) {
                return;
            }
            spEvent = m_queue.take();
            m_queueSize.store(m_queue.size(), std::memory_order_relaxed);
        }
        handleOne(spEvent);
    }
}

void ACEventService::runLoop() {
    m_ownThread.store(std::this_thread::get_id(), std::memory_order_release);
    m_loopEntered.store(true);
    for (;;) {
        EventPtr spEvent;
        {
            std::unique_lock<std::mutex> lock(m_lock);
            if (m_queue.empty() && !m_stop) {
                // A short look before sleeping: under load the next event is usually on its
                // way, and a sleep costs the sender a wake-up and this thread a switch.
                lock.unlock();
                for (int i = 0; i < kSpinRounds && m_queueSize.load(std::memory_order_relaxed) == 0; ++i) {
#if defined(__x86_64__) || defined(__i386__)
                    __builtin_ia32_pause();
#else
                    std::this_thread::yield();
#endif
                }
                lock.lock();
            }
            while (m_queue.empty() && !m_stop) {
                m_waiting = true;
                m_wake.wait(lock);
                m_waiting = false;
            }
            if (m_stop) {
                break;
            }
            spEvent = m_queue.take();
            m_queueSize.store(m_queue.size(), std::memory_order_relaxed);
        }
        handleOne(spEvent);
    }
    std::lock_guard<std::mutex> lock(m_lock);
    m_loopEnded = true;
    m_ended.notify_all();
}

bool ACEventService::stop(std::uint32_t timeoutMs) {
    if (m_pPostOffice != nullptr) {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_stop = true;
        }
        wake();
    }
    std::unique_lock<std::mutex> lock(m_lock);
    m_stop = true;
    m_wake.notify_all();
    return m_ended.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_loopEnded; });
}

void ACEventService::save(zeb::serialization::IOutputArchive& archive, unsigned int) const {
    zeb::events::IEventDispatcherProxyFactory* pFactory =
        zeb::events::EventDispatcherProxyFactory::loadingFactory();
    if (pFactory == nullptr) {
        pFactory = &zeb::events::SystemEventDispatcherProxyFactory::instance();
    }
    if (m_spForward) {
        m_spSavedProxy = m_spForward;
    } else if (!m_spSavedProxy) {
        m_spSavedProxy = pFactory->createLocalProxy(const_cast<ACEventService*>(this));
    }
    zeb::events::IEventDispatcher* pProxy = m_spSavedProxy.get();
    archive << pProxy;
}

void ACEventService::load(zeb::serialization::IInputArchive& archive, unsigned int) {
    zeb::events::IEventDispatcher* pProxy = nullptr;
    archive >> pProxy;
    m_spForward.reset(pProxy);
}

int acEventServiceExportAnchor() {
    boost::serialization::void_cast_register<ACEventService, zeb::events::IEventService>();
    return 0;
}

} // namespace zeb::activecxt

BOOST_CLASS_EXPORT_IMPLEMENT(zeb::activecxt::ACEventService)
