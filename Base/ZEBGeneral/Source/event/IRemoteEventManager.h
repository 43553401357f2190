#pragma once

#include "Base/ZEBGeneral/Source/event/DistributedDispatchEvent.h"
#include "Base/ZEBGeneral/Source/event/IEventDispatcher.h"

namespace zeb::events {

// The transport of envelopes between nodes. For every envelope it receives from another node
// it dispatches an EvDistributedEventReceived to each listener, in list order.
class IRemoteEventManager {
public:
    // A null listener is asserted; a listener already listed is not added twice.
    virtual void addListener(IEventDispatcher* pListener) = 0;
    virtual void removeListener(IEventDispatcher* pListener) = 0;
    virtual void send(const DistributedDispatchEvent& envelope,
                      const zeb::kvtnet::service::AddressPtr& spNode) = 0;
    virtual ~IRemoteEventManager() = default;
};

} // namespace zeb::events
