#pragma once

// The node's own registry of service status: it keeps every status event it was handed and
// every subscriber, and brings each subscriber the events it wants, old and new.

#include <vector>

#include "Base/ZEBGeneral/Source/event/Event.h"
#include "Base/ZEBGeneral/Source/event/SingleEventHandler.h"
#include "Base/ZEBGeneral/Source/kvtnet/node/IKvtNode.h"
#include "Base/ZEBGeneral/Source/service/InternalSubscription.h"
#include "Base/ZEBGeneral/Source/service/ServiceStatusEvent.h"

namespace zeb::events {
class IEventService;
}

namespace zeb::service::detail {

class ILocalServiceRegistry {
public:
    // Dispatches every kept status event the subscription matches to the subscriber's
    // dispatcher, then keeps the subscriber.
    virtual void addSubscriber(const InternalSubscriptionPtr& spSubscription) = 0;
    // Drops every subscriber that came from that node.
    virtual void removeSubscribersOfNode(const zeb::kvtnet::node::KvtNodePtr& spNode) = 0;
    virtual ~ILocalServiceRegistry() = default;
};

// Handles the status events dispatched into the registry context: its own copy goes to every
// matching subscriber and is kept. Registry context thread only.
class ServiceRegistryImpl : public ILocalServiceRegistry,
                            public zeb::events::SingleEventHandler<ServiceStatusEvent> {
public:
    // Enters itself as a handler of the event service.
    explicit ServiceRegistryImpl(zeb::events::IEventService* pEventService);
    ~ServiceRegistryImpl() override;
    ServiceRegistryImpl(const ServiceRegistryImpl&) = delete;
    ServiceRegistryImpl& operator=(const ServiceRegistryImpl&) = delete;

    void addSubscriber(const InternalSubscriptionPtr& spSubscription) override;
    void removeSubscribersOfNode(const zeb::kvtnet::node::KvtNodePtr& spNode) override;

    std::size_t subscriberCount() const { return m_subscribers.size(); }
    std::size_t storedEventCount() const { return m_events.size(); }

protected:
    void handle(const ServiceStatusEvent& event) override;

private:
    static bool matches(const InternalSubscription& subscription, const zeb::events::Event& event);

    zeb::events::IEventService* m_pEventService;
    std::vector<InternalSubscriptionPtr> m_subscribers;
    std::vector<zeb::events::EventPtr> m_events;
};

} // namespace zeb::service::detail
