#pragma once

// Replays recent events to late subscribers. The republisher lives in the registry's context;
// its republish thread keeps the filters and runs the replays in the republish context.
// While a replay runs the subscription is pending: the registry leaves it alone and the
// republisher queues the matching new publications, which it delivers after the replay.

#include <atomic>
#include <map>
#include <memory>
#include <vector>

#include "Base/ZEBBasic/Source/memory/LockingPolicy.h"
#include "Base/ZEBGeneral/Source/event/EventHandler.h"
#include "Base/ZEBGeneral/Source/event/IEventService.h"
#include "Base/ZEBGeneral/Source/event/IEventSubscription.h"
#include "Base/ZEBGeneral/Source/event/IRepublishFilter.h"
#include "Base/ZEBGeneral/Source/event/PriorityEventQueue.h"
#include "Base/ZEBGeneral/Source/event/TimeStampedEvent.h"
#include "Base/ZEBGeneral/Source/memory/ObjectPool.h"

namespace zeb::events {

class IEventRepublisher {
public:
    // Ownership of the filter passes on.
    virtual void addRepublishFilter(IRepublishFilter* pFilter) = 0;
    // Replays the kept events that match to the dispatcher; the subscription is pending until
    // the replay is done. A subscription already pending gets no second replay: the one under
    // way delivers everything, and a second would deliver the held-back events twice.
    virtual void republish(const IEventSubscription* pSubscription, IEventDispatcher* pDispatcher) = 0;
    virtual bool isPending(const IEventSubscription* pSubscription) const = 0;
    virtual void publish(const EventPtr& spEvent) = 0;
    virtual ~IEventRepublisher() = default;
};

namespace detail {

using SubscriptionPtr = std::shared_ptr<const IEventSubscription>;

class AddRepublishFilterEvent : public Event {
public:
    explicit AddRepublishFilterEvent(IRepublishFilter* pFilter) : Event(2, 0), m_pFilter(pFilter) {}
    AddRepublishFilterEvent(const AddRepublishFilterEvent&) = default;
    ZEB_EVENT_CHAIN(AddRepublishFilterEvent, Event)
    IRepublishFilter* filter() const { return m_pFilter; }

private:
    IRepublishFilter* m_pFilter;
};

class RepublishEvent : public Event {
public:
    RepublishEvent(const SubscriptionPtr& spSubscription, IEventDispatcher* pDispatcher,
                   IEventDispatcher* pReply)
        : Event(2, 0), m_spSubscription(spSubscription), m_pDispatcher(pDispatcher),
          m_pReplyDispatcher(pReply) {}
    RepublishEvent(const RepublishEvent&) = default;
    ZEB_EVENT_CHAIN(RepublishEvent, Event)
    const SubscriptionPtr& subscription() const { return m_spSubscription; }
    IEventDispatcher* dispatcher() const { return m_pDispatcher; }
    IEventDispatcher* replyDispatcher() const { return m_pReplyDispatcher; }

private:
    SubscriptionPtr m_spSubscription;
    IEventDispatcher* m_pDispatcher;
    IEventDispatcher* m_pReplyDispatcher;
};

class PushEventEvent : public Event {
public:
    explicit PushEventEvent(const EventPtr& spEvent) : Event(2, 0), m_spEvent(spEvent) {}
    PushEventEvent(const PushEventEvent&) = default;
    ZEB_EVENT_CHAIN(PushEventEvent, Event)
    const EventPtr& event() const { return m_spEvent; }

private:
    EventPtr m_spEvent;
};

class RepublishDoneEvent : public Event {
public:
    RepublishDoneEvent(const SubscriptionPtr& spSubscription, IEventDispatcher* pDispatcher)
        : Event(2, 0), m_spSubscription(spSubscription), m_pDispatcher(pDispatcher) {}
    RepublishDoneEvent(const RepublishDoneEvent&) = default;
    ZEB_EVENT_CHAIN(RepublishDoneEvent, Event)
    const SubscriptionPtr& subscription() const { return m_spSubscription; }
    IEventDispatcher* dispatcher() const { return m_pDispatcher; }

private:
    SubscriptionPtr m_spSubscription;
    IEventDispatcher* m_pDispatcher;
};

class IRepublishThread {
public:
    virtual void addRepublishFilter(IRepublishFilter* pFilter) = 0;
    virtual void republish(SubscriptionPtr spSubscription, IEventDispatcher* pDispatcher,
                           IEventDispatcher* pReplyDispatcher) = 0;
    virtual void pushEvent(const EventPtr& spEvent) = 0;
    virtual ~IRepublishThread() = default;
};

// Keeps the filters and runs the replays, all on the republish context's thread. Every replay
// ends with its done report, also when a filter, the subscription or the target throws: the
// requester would otherwise hold the subscription back for good.
class RepublishThread
    : public IRepublishThread,
      public EventHandler<zeb::util::TypeList<AddRepublishFilterEvent, RepublishEvent, PushEventEvent>> {
public:
    explicit RepublishThread(IEventService* pEventService);
    ~RepublishThread() override;

    void addRepublishFilter(IRepublishFilter* pFilter) override;
    void republish(SubscriptionPtr spSubscription, IEventDispatcher* pDispatcher,
                   IEventDispatcher* pReplyDispatcher) override;
    void pushEvent(const EventPtr& spEvent) override;

    void handle(const AddRepublishFilterEvent& event) override;
    void handle(const RepublishEvent& event) override;
    void handle(const PushEventEvent& event) override;

private:
    IEventService* m_pEventService;
    std::vector<std::unique_ptr<IRepublishFilter>> m_filters;
    std::int64_t m_sequenceNumber = 0;
    TimeStampedEventQueue m_queue;
};

// Serialises matches: the registry's and the republish context's threads both ask.
class LockedSubscriptionDecorator : public IEventSubscription {
public:
    explicit LockedSubscriptionDecorator(const IEventSubscription* pSubscription)
        : m_pSubscription(pSubscription) {}
    bool matches(const Event& event) const override;

private:
    const IEventSubscription* m_pSubscription;
    mutable zeb::thread::CriticalSection m_lock;
};

} // namespace detail

class EventRepublisher : public IEventRepublisher,
                         public EventHandler<zeb::util::TypeList<detail::RepublishDoneEvent>> {
public:
    static constexpr std::uint32_t kMaximumPending = 1000;
    // Publications held back for one pending subscription before its replay is deemed stuck.
    static constexpr std::size_t kDefaultMaximumQueued = 10000;

    EventRepublisher(IEventService* pRegistryService, IEventService* pRepublishService,
                     std::size_t maximumQueued = kDefaultMaximumQueued);
    ~EventRepublisher() override;

    void addRepublishFilter(IRepublishFilter* pFilter) override;
    void republish(const IEventSubscription* pSubscription, IEventDispatcher* pDispatcher) override;
    bool isPending(const IEventSubscription* pSubscription) const override;
    void publish(const EventPtr& spEvent) override;

    void handle(const detail::RepublishDoneEvent& event) override;

private:
    struct StandardHeap {
        static PriorityEventQueue* create() { return new PriorityEventQueue(); }
        static void destroy(PriorityEventQueue* q) { delete q; }
    };
    struct ResetPriorityQueuePolicy {
        static void reset(PriorityEventQueue* q) { q->clear(); }
    };
    using QueuePool = zeb::memory::ObjectPool<PriorityEventQueue, StandardHeap, ResetPriorityQueuePolicy,
                                              zeb::thread::NoLock>;
    struct PendingEntry {
        const IEventSubscription* subscription;
        PriorityEventQueue* queue;
        IEventDispatcher* dispatcher;
    };

    // Delivers the held-back events to the entry's dispatcher and ends the pending state.
    void flushAndRelease(std::map<detail::SubscriptionPtr, PendingEntry,
                                  std::owner_less<detail::SubscriptionPtr>>::iterator it,
                         IEventDispatcher* pDispatcher);

    IEventService* m_pEventService;
    std::map<detail::SubscriptionPtr, PendingEntry, std::owner_less<detail::SubscriptionPtr>>
        m_queueOfSubscription;
    std::map<const IEventSubscription*, detail::SubscriptionPtr> m_decoratedOfSubscription;
    QueuePool m_queuePool;
    std::size_t m_maximumQueued;
    std::unique_ptr<detail::RepublishThread> m_pRepublishThread;
    // Written by any thread that adds a filter, read on the registry context.
    std::atomic<std::uint32_t> m_filtersAdded{0};
};

} // namespace zeb::events
