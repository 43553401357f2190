#include "Base/ZEBGeneral/Source/service/ServiceRegistry.h"

#include <algorithm>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBGeneral/Source/event/IEventService.h"
#include "Base/ZEBGeneral/Source/service/RemoteServiceRegistry.h"

namespace zeb::service::detail {

ServiceRegistryImpl::ServiceRegistryImpl(zeb::events::IEventService* pEventService)
    : m_pEventService(pEventService) {
    zeb::assert::assertNotNull(m_pEventService, "pEventService", __FILE__, __LINE__);
    m_pEventService->addHandler(this);
}

ServiceRegistryImpl::~ServiceRegistryImpl() {
    try {
        m_pEventService->removeHandler(this);
    } catch (...) {
    }
}

bool ServiceRegistryImpl::matches(const InternalSubscription& subscription, const zeb::events::Event& event) {
    return subscription.subscription && subscription.dispatcher && subscription.subscription->matches(event);
}

void ServiceRegistryImpl::addSubscriber(const InternalSubscriptionPtr& spSubscription) {
    zeb::assert::assertNotNull(spSubscription.get(), "spSubscription", __FILE__, __LINE__);
    for (const zeb::events::EventPtr& spEvent : m_events) {
        if (matches(*spSubscription, *spEvent)) {
            spSubscription->dispatcher->dispatch(spEvent);
        }
    }
    m_subscribers.push_back(spSubscription);
}

void ServiceRegistryImpl::removeSubscribersOfNode(const zeb::kvtnet::node::KvtNodePtr& spNode) {
    m_subscribers.erase(std::remove_if(m_subscribers.begin(), m_subscribers.end(),
                                       [&](const InternalSubscriptionPtr& spSubscription) {
                                           return isSameNode(spSubscription->node, spNode);
                                       }),
                        m_subscribers.end());
}

void ServiceRegistryImpl::handle(const ServiceStatusEvent& event) {
    const zeb::events::EventPtr spOwn = event.clone();
    for (const InternalSubscriptionPtr& spSubscription : m_subscribers) {
        if (matches(*spSubscription, *spOwn)) {
            spSubscription->dispatcher->dispatch(spOwn);
        }
    }
    m_events.push_back(spOwn);
}

} // namespace zeb::service::detail
