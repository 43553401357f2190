#pragma once

// Dispatchers of other nodes for the event registry, and the node's end of the envelope
// traffic: outgoing envelopes go to the remote event manager, incoming ones are opened and
// their event handed to the local dispatcher they name.

#include <map>
#include <memory>
#include <mutex>

#include "Base/ZEBBasic/Source/ProcessIdent.h"
#include "Base/ZEBGeneral/Source/event/DistributedDispatchEvent.h"
#include "Base/ZEBGeneral/Source/event/EventHandler.h"
#include "Base/ZEBGeneral/Source/event/EventSubscription.h"
#include "Base/ZEBGeneral/Source/event/IEventRegistry.h"
#include "Base/ZEBGeneral/Source/event/IEventService.h"
#include "Base/ZEBGeneral/Source/event/IRemoteEventManager.h"
#include "Base/ZEBGeneral/Source/event/ISynchronousCall.h"
#include "Base/ZEBGeneral/Source/event/detail/EventDispatcherLookupEvents.h"
#include "Base/ZEBGeneral/Source/event/detail/RegistryOperationEvents.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/Address.h"

namespace zeb::events {

namespace detail {
class EventDispatcherRegistry;
class IEventDispatcherProxyFactory;
} // namespace detail
using detail::EventDispatcherRegistry;
using detail::IEventDispatcherProxyFactory;

using DispatcherLookupCall =
    ISynchronousCall<detail::EventDispatcherRequestEvent, detail::EventDispatcherReplyEvent>;

namespace detail {

// Orders addresses through the global address comparator.
struct AddressLess {
    bool operator()(const zeb::kvtnet::service::AddressPtr& a,
                    const zeb::kvtnet::service::AddressPtr& b) const {
        return *a < *b;
    }
};

class RemoteEventDispatcherProviderImpl
    : public EventHandler<zeb::util::TypeList<DistributedDispatchEvent, EventDispatcherRequestEvent,
                                              EvDistributedEventReceived>> {
public:
    RemoteEventDispatcherProviderImpl(IEventRegistry* pEventRegistry,
                                      IEventDispatcherProxyFactory* pProxyFactory,
                                      IEventService* pEventService,
                                      const std::shared_ptr<DispatcherLookupCall>& spSyncCall,
                                      const std::shared_ptr<IRemoteEventManager>& spRemoteEventManager,
                                      EventDispatcherRegistry* pEDRegistry);
    ~RemoteEventDispatcherProviderImpl() override;

    // Null when the node does not answer within the call's time-out.
    IEventDispatcher* getProcessDispatcher(const zeb::kvtnet::service::AddressPtr& spNode,
                                           const ProcessIdent& process);
    IEventDispatcher* getNodeDispatcher(const zeb::kvtnet::service::AddressPtr& spNode);

    void handle(const DistributedDispatchEvent& event) override;
    void handle(const EventDispatcherRequestEvent& event) override;
    void handle(const EvDistributedEventReceived& event) override;

private:
    IEventRegistry* m_pEventRegistry;
    IEventService* m_pEventService;
    IEventDispatcherProxyFactory* m_pProxyFactory;
    std::shared_ptr<DispatcherLookupCall> m_spSyncCall;
    EventDispatcherRegistry* m_pEDRegistry;
    std::map<zeb::kvtnet::service::AddressPtr, std::shared_ptr<IEventDispatcher>, AddressLess>
        m_nodeDispatchers;
    std::mutex m_nodeLock;
    std::map<ProcessIdent, std::shared_ptr<IEventDispatcher>> m_processDispatchers;
    std::mutex m_processLock;
    std::shared_ptr<IRemoteEventManager> m_spRemoteEventManager;
    MultiEventSubscription<EventDispatcherRequestEvent> m_requestSubscription;
};

} // namespace detail

class RemoteEventDispatcherProvider : public IRemoteEventDispatcherProvider {
public:
    RemoteEventDispatcherProvider(IEventRegistry* pEventRegistry, IEventDispatcherProxyFactory* pProxyFactory,
                                  IEventService* pEventService,
                                  const std::shared_ptr<DispatcherLookupCall>& spSyncCall,
                                  const std::shared_ptr<IRemoteEventManager>& spRemoteEventManager,
                                  EventDispatcherRegistry* pEDRegistry);
    ~RemoteEventDispatcherProvider() override;
    IEventDispatcher* getProcessDispatcher(const AddressPtr& spAddress, const ProcessIdent& process) override;
    IEventDispatcher* getRegistryDispatcher(const AddressPtr& spAddress) override;

private:
    detail::RemoteEventDispatcherProviderImpl* m_pImpl;
};

} // namespace zeb::events
