#include "Base/ZEBGeneral/Source/event/EventRepublisher.h"

#include <mutex>

#include "Base/ZEBBasic/Source/BaseException.h"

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
        ZEB_THROW(zeb::exception::BaseException, "Null pointer in 'push_back()'");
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
    event.replyDispatcher()->dispatch(
        EventPtr(new RepublishDoneEvent(event.subscription(), event.dispatcher())));
}

} // namespace detail

EventRepublisher::EventRepublisher(IEventService* pRegistryService, IEventService* pRepublishService)
    : m_pEventService(pRegistryService), m_queuePool(kMaximumPending, 0),
      m_pRepublishThread(std::make_unique<detail::RepublishThread>(pRepublishService)) {
    m_pEventService->addHandler(this);
}

EventRepublisher::~EventRepublisher() = default;

void EventRepublisher::addRepublishFilter(IRepublishFilter* pFilter) {
    m_pRepublishThread->addRepublishFilter(pFilter);
    ++m_filtersAdded;
}

void EventRepublisher::republish(const IEventSubscription* pSubscription, IEventDispatcher* pDispatcher) {
    auto spDecorated = std::make_shared<const detail::LockedSubscriptionDecorator>(pSubscription);
    PriorityEventQueue* pQueue = m_queuePool.acquire();
    m_queueOfSubscription[spDecorated] = PendingEntry{pSubscription, pQueue};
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
    for (auto& [spDecorated, entry] : m_queueOfSubscription) {
        if (spDecorated->matches(*spEvent)) {
            entry.queue->push(spEvent);
        }
    }
}

void EventRepublisher::handle(const detail::RepublishDoneEvent& event) {
    auto it = m_queueOfSubscription.find(event.subscription());
    if (it == m_queueOfSubscription.end()) {
        return;
    }
    PriorityEventQueue* pQueue = it->second.queue;
    while (!pQueue->empty()) {
        const EventPtr spEvent = pQueue->top();
        event.dispatcher()->dispatch(spEvent);
        pQueue->pop();
    }
    const IEventSubscription* pSubscription = it->second.subscription;
    m_decoratedOfSubscription.erase(pSubscription);
    m_queueOfSubscription.erase(it);
    m_queuePool.release(pQueue);
}

} // namespace zeb::events
