#include "Base/ZEBGeneral/Source/event/EventRegistry.h"

#include <algorithm>

#include "Base/ZEBBasic/Source/DeveloperLog.h"
#include "Base/ZEBGeneral/Source/ProcessMap.h"
#include "Base/ZEBGeneral/Source/event/EventDispatcherProxyFactory.h"
#include "Base/ZEBGeneral/Source/event/EventDispatcherRegistry.h"
#include "Base/ZEBGeneral/Source/event/EventRepublisher.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/ModuleAddressTable.h"

namespace zeb::events {

namespace detail {

void DistributedEventDispatcher::dispatch(const EventPtr& spEvent) {
    for (std::int32_t module : m_mainModules) {
        IEventDispatcher* pDispatcher = m_pRegistry->getNodeDispatcher(module);
        if (pDispatcher != nullptr) {
            pDispatcher->dispatch(spEvent);
        }
    }
}

EventRegistryImpl::EventRegistryImpl(IEventService* pEventService,
                                     const std::shared_ptr<IEventRepublisher>& spRepublisher,
                                     IEventDispatcherProxyFactory* pProxyFactory,
                                     const std::shared_ptr<IRemoteEventDispatcherProvider>& spRemoteProvider,
                                     EventDispatcherRegistry* pDispatcherRegistry, ProcessMap* pProcessMap,
                                     const HwModuleList& mainModules, std::int32_t ownNode)
    : m_pEventService(pEventService), m_spRemoteProvider(spRemoteProvider),
      m_spDistributed(std::make_shared<DistributedEventDispatcher>(this, mainModules)),
      m_pProcessMap(pProcessMap), m_ownNode(ownNode), m_pDispatcherRegistry(pDispatcherRegistry),
      m_spRepublisher(spRepublisher) {
    m_pEventService->addHandler(this);
    subscribe(&m_remoteSubscriptionSubscription, m_pEventService);
    if (pProxyFactory != nullptr) {
        pProxyFactory->setDefaultDispatcher(this);
    }
}

EventRegistryImpl::~EventRegistryImpl() {
    try {
        m_pEventService->removeHandler(this);
    } catch (...) {
    }
}

void EventRegistryImpl::subscribe(const IEventSubscription* pSubscription, IEventDispatcher* pDispatcher) {
    m_pEventService->dispatch(EventPtr(new SubscriptionEvent(pSubscription, pDispatcher)));
}

void EventRegistryImpl::subscribeAllModules(const IRemoteEventSubscription* pSubscription,
                                            IEventDispatcher* pDispatcher) {
    m_spDistributed->dispatch(EventPtr(new RemoteSubscriptionEvent(pSubscription, pDispatcher)));
}

void EventRegistryImpl::unsubscribe(const IEventSubscription* pSubscription) {
    m_pEventService->dispatchAndWait(EventPtr(new CancelSubscriptionEvent(pSubscription)));
}

IEventDispatcher* EventRegistryImpl::getProcessDispatcher(const ProcessIdent& process) {
    std::int32_t node = -1;
    if (m_pProcessMap != nullptr) {
        node = m_pProcessMap->nodeNumberOf(process);
    } else {
        node = process.hardwareUnit() == -3 ? m_ownNode : process.hardwareUnit();
    }
    if (node == m_ownNode) {
        return m_pDispatcherRegistry->getDispatcher(process);
    }
    return m_spRemoteProvider->getProcessDispatcher(zeb::kvtnet::service::moduleAddressOf(node), process);
}

IEventDispatcher* EventRegistryImpl::getAddressDispatcher(const AddressPtr& spAddress) {
    return m_spRemoteProvider->getRegistryDispatcher(spAddress);
}

IEventDispatcher* EventRegistryImpl::getNodeDispatcher(std::int32_t node) {
    if (node == m_ownNode) {
        return getOwnDispatcher();
    }
    return getAddressDispatcher(zeb::kvtnet::service::moduleAddressOf(node));
}

void EventRegistryImpl::addRepublishFilter(IRepublishFilter* pFilter) {
    m_spRepublisher->addRepublishFilter(pFilter);
}

void EventRegistryImpl::dispatch(const EventPtr& spEvent) {
    m_pEventService->dispatch(EventPtr(new PublishEvent(spEvent)));
}

void EventRegistryImpl::handle(const PublishEvent& event) {
    const EventPtr spEvent = event.event();
    if (!spEvent) {
        return;
    }
    m_scratch.clear();
    for (const auto& [pSubscription, pDispatcher] : m_table) {
        if (m_spRepublisher->isPending(pSubscription)) {
            continue;
        }
        if (pSubscription->matches(*spEvent) &&
            std::find(m_scratch.begin(), m_scratch.end(), pDispatcher) == m_scratch.end()) {
            m_scratch.push_back(pDispatcher);
        }
    }
    for (IEventDispatcher* pDispatcher : m_scratch) {
        pDispatcher->dispatch(spEvent);
    }
    m_spRepublisher->publish(spEvent);
}

void EventRegistryImpl::handle(const SubscriptionEvent& event) {
    const IEventSubscription* pSubscription = event.subscription();
    if (pSubscription == nullptr || event.dispatcher() == nullptr) {
        writeDeveloperLog(ZEBString("EventRegistry: subscription without subscription or dispatcher dropped"),
                          0);
        return;
    }
    const bool known = std::any_of(m_table.begin(), m_table.end(),
                                   [pSubscription](const auto& pair) { return pair.first == pSubscription; });
    if (!known) {
        m_table.emplace_back(pSubscription, event.dispatcher());
    }
    m_spRepublisher->republish(pSubscription, event.dispatcher());
}

void EventRegistryImpl::handle(const CancelSubscriptionEvent& event) {
    auto it = std::find_if(m_table.begin(), m_table.end(),
                           [&event](const auto& pair) { return pair.first == event.subscription(); });
    if (it != m_table.end()) {
        m_table.erase(it);
    }
}

void EventRegistryImpl::handle(const RemoteSubscriptionEvent& event) {
    // A subscription from another node may come without a usable subscription or dispatcher
    // (an unknown class, a damaged packet): it is dropped, the registry goes on.
    if (event.subscription() == nullptr || event.dispatcher() == nullptr) {
        writeDeveloperLog(
            ZEBString("EventRegistry: remote subscription without subscription or dispatcher dropped"), 0);
        return;
    }
    if (event.ownsLoadedObjects()) {
        event.takeOver();
        m_remoteSubscriptions.emplace_back(event.subscription());
        m_remoteDispatchers.emplace_back(event.dispatcher());
    }
    subscribe(event.subscription(), event.dispatcher());
}

} // namespace detail

EventRegistry::EventRegistry(IEventService* pEventService,
                             const std::shared_ptr<IEventRepublisher>& spRepublisher,
                             IEventDispatcherProxyFactory* pProxyFactory,
                             const std::shared_ptr<IRemoteEventDispatcherProvider>& spRemoteProvider,
                             EventDispatcherRegistry* pDispatcherRegistry, ProcessMap* pProcessMap,
                             const HwModuleList& mainModules, std::int32_t ownNode)
    : m_pImpl(new detail::EventRegistryImpl(pEventService, spRepublisher, pProxyFactory, spRemoteProvider,
                                            pDispatcherRegistry, pProcessMap, mainModules, ownNode)) {}

EventRegistry::~EventRegistry() {
    try {
        delete m_pImpl;
    } catch (...) {
    }
}

void EventRegistry::subscribe(const IEventSubscription* pSubscription, IEventDispatcher* pDispatcher) {
    m_pImpl->subscribe(pSubscription, pDispatcher);
}
void EventRegistry::subscribeAllModules(const IRemoteEventSubscription* pSubscription,
                                        IEventDispatcher* pDispatcher) {
    m_pImpl->subscribeAllModules(pSubscription, pDispatcher);
}
void EventRegistry::unsubscribe(const IEventSubscription* pSubscription) {
    m_pImpl->unsubscribe(pSubscription);
}
IEventDispatcher* EventRegistry::getProcessDispatcher(const ProcessIdent& process) {
    return m_pImpl->getProcessDispatcher(process);
}
IEventDispatcher* EventRegistry::getAddressDispatcher(const AddressPtr& spAddress) {
    return m_pImpl->getAddressDispatcher(spAddress);
}
IEventDispatcher* EventRegistry::getNodeDispatcher(std::int32_t node) {
    return m_pImpl->getNodeDispatcher(node);
}
IEventDispatcher* EventRegistry::getOwnDispatcher() {
    return m_pImpl->getOwnDispatcher();
}
IEventDispatcher* EventRegistry::getDistributedDispatcher() {
    return m_pImpl->getDistributedDispatcher();
}
void EventRegistry::addRepublishFilter(IRepublishFilter* pFilter) {
    m_pImpl->addRepublishFilter(pFilter);
}

} // namespace zeb::events
