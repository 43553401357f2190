#pragma once

// The events that carry the registry's operations into its own context, and the event with
// which the remote event manager hands over what it received from another node.

#include <boost/serialization/export.hpp>
#include <boost/serialization/split_member.hpp>

#include "Base/ZEBGeneral/Source/event/Event.h"
#include "Base/ZEBGeneral/Source/event/IEventDispatcher.h"
#include "Base/ZEBGeneral/Source/event/IEventSubscription.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/Address.h"

namespace zeb::events::detail {

class PublishEvent : public Event {
public:
    explicit PublishEvent(const EventPtr& spEvent) : Event(2, 0), m_spEvent(spEvent) {}
    PublishEvent(const PublishEvent&) = default;
    ZEB_EVENT_CHAIN(PublishEvent, Event)
    const EventPtr& event() const { return m_spEvent; }

private:
    EventPtr m_spEvent;
};

class SubscriptionEvent : public Event {
public:
    SubscriptionEvent(const IEventSubscription* pSubscription, IEventDispatcher* pDispatcher)
        : Event(2, 0), m_pSubscription(pSubscription), m_pDispatcher(pDispatcher) {}
    SubscriptionEvent(const SubscriptionEvent&) = default;
    ZEB_EVENT_CHAIN(SubscriptionEvent, Event)
    const IEventSubscription* subscription() const { return m_pSubscription; }
    IEventDispatcher* dispatcher() const { return m_pDispatcher; }

private:
    const IEventSubscription* m_pSubscription;
    IEventDispatcher* m_pDispatcher;
};

class CancelSubscriptionEvent : public Event {
public:
    explicit CancelSubscriptionEvent(const IEventSubscription* pSubscription)
        : Event(2, 0), m_pSubscription(pSubscription) {}
    CancelSubscriptionEvent(const CancelSubscriptionEvent&) = default;
    ZEB_EVENT_CHAIN(CancelSubscriptionEvent, Event)
    const IEventSubscription* subscription() const { return m_pSubscription; }

private:
    const IEventSubscription* m_pSubscription;
};

// Travels to the registries of the other nodes. The event owns neither pointer: on the
// sending node the producer keeps them alive; a loaded event's objects are taken over by the
// receiving registry (takeOver).
class RemoteSubscriptionEvent : public Event {
public:
    RemoteSubscriptionEvent() : Event(2, 0), m_pSubscription(nullptr), m_pDispatcher(nullptr) {}
    RemoteSubscriptionEvent(const IRemoteEventSubscription* pSubscription, IEventDispatcher* pDispatcher)
        : Event(2, 0), m_pSubscription(pSubscription), m_pDispatcher(pDispatcher) {}
    RemoteSubscriptionEvent(const RemoteSubscriptionEvent& other)
        : Event(other), m_pSubscription(other.m_pSubscription), m_pDispatcher(other.m_pDispatcher) {}
    ~RemoteSubscriptionEvent() override;
    ZEB_EVENT_CHAIN(RemoteSubscriptionEvent, Event)

    const IRemoteEventSubscription* subscription() const { return m_pSubscription; }
    IEventDispatcher* dispatcher() const { return m_pDispatcher; }
    // True for an event read from an archive whose objects nobody has taken yet.
    bool ownsLoadedObjects() const { return m_ownsLoaded; }
    // Hands the loaded objects to the caller (the event no longer deletes them).
    void takeOver() const { m_ownsLoaded = false; }

    void save(zeb::serialization::IOutputArchive& archive, unsigned int version) const;
    void load(zeb::serialization::IInputArchive& archive, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    static constexpr const char* kExportKey = "{fa0af718-063d-4cbb-94bc-ecf647c6d37f}";

private:
    const IRemoteEventSubscription* m_pSubscription;
    IEventDispatcher* m_pDispatcher;
    // Only the original loaded event owns; clones never do.
    mutable bool m_ownsLoaded = false;
};

class EvDistributedEventReceived : public Event {
public:
    EvDistributedEventReceived(const EventPtr& spEvent, const zeb::kvtnet::service::AddressPtr& spSender)
        : Event(2, 0), m_spEvent(spEvent), m_spSender(spSender) {}
    EvDistributedEventReceived(const EvDistributedEventReceived&) = default;
    ZEB_EVENT_CHAIN(EvDistributedEventReceived, Event)
    const EventPtr& event() const { return m_spEvent; }
    const zeb::kvtnet::service::AddressPtr& sender() const { return m_spSender; }

private:
    EventPtr m_spEvent;
    zeb::kvtnet::service::AddressPtr m_spSender;
};

int registryOperationEventsExportAnchor();
inline const int kRegistryOperationEventsExportAnchor = registryOperationEventsExportAnchor();

} // namespace zeb::events::detail

BOOST_CLASS_EXPORT_KEY2(zeb::events::detail::RemoteSubscriptionEvent,
                        "{fa0af718-063d-4cbb-94bc-ecf647c6d37f}")
