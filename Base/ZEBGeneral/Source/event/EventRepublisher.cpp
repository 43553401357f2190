#include "Base/ZEBGeneral/Source/event/EventRepublisher.h"

#include <mutex>

#include <boost/ptr_container/exception.hpp>

#include "Base/ZEBBasic/Source/ConsolePrint.h"

namespace zeb::events {

namespace detail {

bool LockedSubscriptionDecorator::matches(const Event& event) const {
    std::lock_guard<zeb::thread::CriticalSection> lock(m_lock);
    return m_pSubscription->matches(event);
}

RepublishThread::RepublishThread(IEventService* pEventService) : m_pEventService(pEventService) {
    m_pEventService->addHandler(this);
}

RepublishThread::~RepublishThread() {
    m_queue.clear();
    m_filters.clear();
}

void RepublishThread::addRepublishFilter(IRepublishFilter* pFilter) {
    m_pEventService->dispatch(EventPtr(new AddRepublishFilterEvent(pFilter)));
}

void RepublishThread::republish(SubscriptionPtr spSubscription, IEventDispatcher* pDispatcher,
                                IEventDispatcher* pReplyDispatcher) {
    m_pEventService->dispatch(EventPtr(new RepublishEvent(spSubscription, pDispatcher, pReplyDispatcher)));
}

void RepublishThread::pushEvent(const EventPtr& spEvent) {
    m_pEventService->dispatch(EventPtr(new PushEventEvent(spEvent)));
}

void RepublishThread::handle(const AddRepublishFilterEvent& event) {
    if (event.filter() == nullptr) {
        // The error an owning pointer list gives, whose text names the refused operation.
        throw boost::bad_pointer("Null pointer in 'push_back()'");
    }
    m_filters.emplace_back(event.filter());
}

void RepublishThread::handle(const PushEventEvent& event) {
    const TimeStampedEvent entry(event.event(), m_sequenceNumber);
    for (const auto& filter : m_filters) {
        filter->offer(entry);
    }
    ++m_sequenceNumber;
}

void RepublishThread::handle(const RepublishEvent& event) {
    const auto reportDone = [&event] {
        event.replyDispatcher()->dispatch(
            EventPtr(new RepublishDoneEvent(event.subscription(), event.dispatcher())));
    };
    try {
        m_queue.clear();
        for (const auto& filter : m_filters) {
            filter->republish(m_queue);
        }
        while (!m_queue.empty()) {
            const TimeStampedEvent entry = m_queue.takeFirst();
            if (entry.event && event.subscription()->matches(*entry.event)) {
                event.dispatcher()->dispatch(entry.event);
            }
        }
    } catch (...) {
        // The replay is cut short, but the held-back publications must still reach the
        // subscriber; the failure itself goes on to the context's exception report.
        m_queue.clear();
        reportDone();
        throw;
    }
    reportDone();
}

} // namespace detail

EventRepublisher::EventRepublisher(IEventService* pRegistryService, IEventService* pRepublishService,
                                   std::size_t maximumQueued)
    : m_pEventService(pRegistryService), m_queuePool(kMaximumPending, 0), m_maximumQueued(maximumQueued),
      m_pRepublishThread(std::make_unique<detail::RepublishThread>(pRepublishService)) {
    m_pEventService->addHandler(this);
}

EventRepublisher::~EventRepublisher() = default;

void EventRepublisher::addRepublishFilter(IRepublishFilter* pFilter) {
    m_pRepublishThread->addRepublishFilter(pFilter);
    ++m_filtersAdded;
}

void EventRepublisher::republish(const IEventSubscription* pSubscription, IEventDispatcher* pDispatcher) {
    if (isPending(pSubscription)) {
        return;
    }
    auto spDecorated = std::make_shared<const detail::LockedSubscriptionDecorator>(pSubscription);
    PriorityEventQueue* pQueue = m_queuePool.acquire();
    m_queueOfSubscription[spDecorated] = PendingEntry{pSubscription, pQueue, pDispatcher};
    m_decoratedOfSubscription[pSubscription] = spDecorated;
    m_pRepublishThread->republish(spDecorated, pDispatcher, m_pEventService);
}

bool EventRepublisher::isPending(const IEventSubscription* pSubscription) const {
    return !m_decoratedOfSubscription.empty() && m_decoratedOfSubscription.count(pSubscription) != 0;
}

void EventRepublisher::publish(const EventPtr& spEvent) {
    // Without filters nothing is kept and the stamps are never looked at, so the republish
    // context need not hear of the publication.
    if (m_filtersAdded != 0) {
        m_pRepublishThread->pushEvent(spEvent);
    }
    for (auto it = m_queueOfSubscription.begin(); it != m_queueOfSubscription.end();) {
        auto current = it++;
        if (!current->first->matches(*spEvent)) {
            continue;
        }
        current->second.queue->push(spEvent);
        if (current->second.queue->size() >= m_maximumQueued) {
            // The replay has not come back in all this time: hand over what is held and let
            // the registry deliver directly from now on. The replay, should it still come,
            // brings only events published before these, so nothing is lost or doubled; its
            // done report then finds nothing pending.
            consolePrintf("EventRepublisher: replay overdue, %u held-back events delivered\n",
                          static_cast<unsigned>(current->second.queue->size()));
            flushAndRelease(current, current->second.dispatcher);
        }
    }
}

void EventRepublisher::handle(const detail::RepublishDoneEvent& event) {
    auto it = m_queueOfSubscription.find(event.subscription());
    if (it == m_queueOfSubscription.end()) {
        return;
    }
    flushAndRelease(it, event.dispatcher());
}

void EventRepublisher::flushAndRelease(
    std::map<detail::SubscriptionPtr, PendingEntry, std::owner_less<detail::SubscriptionPtr>>::iterator it,
    IEventDispatcher* pDispatcher) {
    PriorityEventQueue* pQueue = it->second.queue;
    while (!pQueue->empty()) {
        const EventPtr spEvent = pQueue->top();
        pDispatcher->dispatch(spEvent);
        pQueue->pop();
    }
    const IEventSubscription* pSubscription = it->second.subscription;
    m_decoratedOfSubscription.erase(pSubscription);
    m_queueOfSubscription.erase(it);
    m_queuePool.release(pQueue);
}

} // namespace zeb::events
