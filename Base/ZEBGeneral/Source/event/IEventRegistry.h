#pragma once

#include <cstdint>
#include <memory>

#include "Base/ZEBBasic/Source/ProcessIdent.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/Address.h"

namespace zeb::events {

class IEventDispatcher;
class IEventSubscription;
class IRemoteEventSubscription;
class IRepublishFilter;

// Addresses carry their own reference count (pooled, shared by the module-address table).
using AddressPtr = zeb::kvtnet::service::AddressPtr;

// Subscriptions, publishing and the dispatchers of processes, local or on other nodes.
class IEventRegistry {
public:
    virtual void subscribe(const IEventSubscription* pSubscription, IEventDispatcher* pDispatcher) = 0;
    virtual void subscribeAllModules(const IRemoteEventSubscription* pSubscription,
                                     IEventDispatcher* pDispatcher) = 0;
    virtual void unsubscribe(const IEventSubscription* pSubscription) = 0;
    virtual IEventDispatcher* getProcessDispatcher(const ProcessIdent& process) = 0;
    virtual IEventDispatcher* getAddressDispatcher(const AddressPtr& spAddress) = 0;
    virtual IEventDispatcher* getNodeDispatcher(std::int32_t node) = 0;
    // Dispatching to it publishes to the subscribers.
    virtual IEventDispatcher* getOwnDispatcher() = 0;
    virtual IEventDispatcher* getDistributedDispatcher() = 0;
    // Ownership of the filter passes to the registry.
    virtual void addRepublishFilter(IRepublishFilter* pFilter) = 0;
    virtual ~IEventRegistry() = default;
};

// Builds the system registry when it is first needed.
class IEventRegistryFactory {
public:
    virtual IEventRegistry* create() = 0;
    virtual ~IEventRegistryFactory() = default;
};

// Where the dispatchers of other nodes are found.
class IRemoteEventDispatcherProvider {
public:
    virtual IEventDispatcher* getProcessDispatcher(const AddressPtr& spAddress,
                                                   const ProcessIdent& process) = 0;
    virtual IEventDispatcher* getRegistryDispatcher(const AddressPtr& spAddress) = 0;
    virtual ~IRemoteEventDispatcherProvider() = default;
};

} // namespace zeb::events
