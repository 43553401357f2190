#pragma once

// The node's event registry: the publish-subscribe switchboard and the directory of the
// dispatchers of processes and nodes. Every change of the subscription table and every
// delivery happens on the registry context's thread: the public operations only queue an
// operation event there.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "Base/ZEBGeneral/Source/event/EventHandler.h"
#include "Base/ZEBGeneral/Source/event/EventSubscription.h"
#include "Base/ZEBGeneral/Source/event/IEventDispatcher.h"
#include "Base/ZEBGeneral/Source/event/IEventRegistry.h"
#include "Base/ZEBGeneral/Source/event/IEventService.h"
#include "Base/ZEBGeneral/Source/event/detail/RegistryOperationEvents.h"

class ProcessMap;

namespace zeb::events {

class IEventRepublisher;
namespace detail {
class EventDispatcherRegistry;
class IEventDispatcherProxyFactory;
} // namespace detail
using detail::EventDispatcherRegistry;
using detail::IEventDispatcherProxyFactory;

using HwModuleList = std::vector<std::int32_t>;

namespace detail {

class EventRegistryImpl;

// Forwards an event to the registry of every main module, in list order (the own node gets
// it as a publication).
class DistributedEventDispatcher : public IEventDispatcher {
public:
    DistributedEventDispatcher(EventRegistryImpl* pRegistry, const HwModuleList& mainModules)
        : m_pRegistry(pRegistry), m_mainModules(mainModules) {}
    void dispatch(const EventPtr& spEvent) override;

private:
    EventRegistryImpl* m_pRegistry;
    // A private copy: the list must not change while the registry lives.
    HwModuleList m_mainModules;
};

class EventRegistryImpl
    : public IEventRegistry,
      public IEventDispatcher,
      public EventHandler<zeb::util::TypeList<PublishEvent, SubscriptionEvent, CancelSubscriptionEvent,
                                              RemoteSubscriptionEvent>> {
public:
    EventRegistryImpl(IEventService* pEventService, const std::shared_ptr<IEventRepublisher>& spRepublisher,
                      IEventDispatcherProxyFactory* pProxyFactory,
                      const std::shared_ptr<IRemoteEventDispatcherProvider>& spRemoteProvider,
                      EventDispatcherRegistry* pDispatcherRegistry, ProcessMap* pProcessMap,
                      const HwModuleList& mainModules, std::int32_t ownNode);
    ~EventRegistryImpl() override;

    void subscribe(const IEventSubscription* pSubscription, IEventDispatcher* pDispatcher) override;
    void subscribeAllModules(const IRemoteEventSubscription* pSubscription,
                             IEventDispatcher* pDispatcher) override;
    // Returns once the registry thread has removed the subscription.
    void unsubscribe(const IEventSubscription* pSubscription) override;
    IEventDispatcher* getProcessDispatcher(const ProcessIdent& process) override;
    IEventDispatcher* getAddressDispatcher(const AddressPtr& spAddress) override;
    IEventDispatcher* getNodeDispatcher(std::int32_t node) override;
    IEventDispatcher* getOwnDispatcher() override { return this; }
    IEventDispatcher* getDistributedDispatcher() override { return m_spDistributed.get(); }
    void addRepublishFilter(IRepublishFilter* pFilter) override;

    // Publishes.
    void dispatch(const EventPtr& spEvent) override;

    void handle(const PublishEvent& event) override;
    void handle(const SubscriptionEvent& event) override;
    void handle(const CancelSubscriptionEvent& event) override;
    void handle(const RemoteSubscriptionEvent& event) override;

    std::int32_t ownNode() const { return m_ownNode; }
    // Registry thread only (tests look after the queue has drained).
    std::size_t subscriptionCount() const { return m_table.size(); }

private:
    IEventService* m_pEventService;
    std::shared_ptr<IRemoteEventDispatcherProvider> m_spRemoteProvider;
    std::shared_ptr<DistributedEventDispatcher> m_spDistributed;
    std::vector<std::pair<const IEventSubscription*, IEventDispatcher*>> m_table;
    ProcessMap* m_pProcessMap;
    std::int32_t m_ownNode;
    EventDispatcherRegistry* m_pDispatcherRegistry;
    std::shared_ptr<IEventRepublisher> m_spRepublisher;
    SingleEventSubscription<RemoteSubscriptionEvent> m_remoteSubscriptionSubscription;
    // Subscriptions and dispatchers that arrived from other nodes; the registry keeps them.
    std::vector<std::unique_ptr<const IRemoteEventSubscription>> m_remoteSubscriptions;
    std::vector<std::unique_ptr<IEventDispatcher>> m_remoteDispatchers;
    // The dispatchers of one publication, each once.
    std::vector<IEventDispatcher*> m_scratch;
};

} // namespace detail

// The front object: forwards every operation to the owned implementation.
class EventRegistry : public IEventRegistry {
public:
    EventRegistry(IEventService* pEventService, const std::shared_ptr<IEventRepublisher>& spRepublisher,
                  IEventDispatcherProxyFactory* pProxyFactory,
                  const std::shared_ptr<IRemoteEventDispatcherProvider>& spRemoteProvider,
                  EventDispatcherRegistry* pDispatcherRegistry, ProcessMap* pProcessMap,
                  const HwModuleList& mainModules, std::int32_t ownNode);
    ~EventRegistry() override;

    void subscribe(const IEventSubscription* pSubscription, IEventDispatcher* pDispatcher) override;
    void subscribeAllModules(const IRemoteEventSubscription* pSubscription,
                             IEventDispatcher* pDispatcher) override;
    void unsubscribe(const IEventSubscription* pSubscription) override;
    IEventDispatcher* getProcessDispatcher(const ProcessIdent& process) override;
    IEventDispatcher* getAddressDispatcher(const AddressPtr& spAddress) override;
    IEventDispatcher* getNodeDispatcher(std::int32_t node) override;
    IEventDispatcher* getOwnDispatcher() override;
    IEventDispatcher* getDistributedDispatcher() override;
    void addRepublishFilter(IRepublishFilter* pFilter) override;

    detail::EventRegistryImpl& impl() { return *m_pImpl; }

private:
    detail::EventRegistryImpl* m_pImpl;
};

} // namespace zeb::events
