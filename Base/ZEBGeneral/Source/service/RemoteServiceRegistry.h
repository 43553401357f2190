#pragma once

// The local stand-in of another node's service registry, and the node equality the
// registries use.

#include <memory>

#include "Base/ZEBGeneral/Source/kvtnet/node/IKvtNode.h"
#include "Base/ZEBGeneral/Source/service/IServiceEndPoint.h"
#include "Base/ZEBGeneral/Source/service/InternalSubscription.h"

namespace zeb::messaging {
class IMessageService;
}

namespace zeb::service::detail {

class IRemoteServiceRegistry {
public:
    // Passes one subscriber on to the remote registry.
    virtual void addSubscriber(const InternalSubscriptionPtr& spSubscription) = 0;
    // Replaces the end point of the remote registry.
    virtual void setRegistryEndPoint(const ServiceEndPointPtr& spEndPoint) = 0;
    virtual ~IRemoteServiceRegistry() = default;
};

// Sends subscribers as commands through the local registry's message service: only on that
// service's own thread (the registry context's).
class RemoteServiceRegistryImpl : public IRemoteServiceRegistry {
public:
    RemoteServiceRegistryImpl(zeb::messaging::IMessageService* pLocalMessageService,
                              const ServiceEndPointPtr& spRegistryEndPoint)
        : m_pLocalMessageService(pLocalMessageService), m_spRegistryEndPoint(spRegistryEndPoint) {}

    // The subscription and the dispatcher go; the node stays here. No reply is awaited.
    void addSubscriber(const InternalSubscriptionPtr& spSubscription) override;
    void setRegistryEndPoint(const ServiceEndPointPtr& spEndPoint) override {
        m_spRegistryEndPoint = spEndPoint;
    }

    const ServiceEndPointPtr& getRegistryEndPoint() const { return m_spRegistryEndPoint; }

private:
    zeb::messaging::IMessageService* m_pLocalMessageService;
    ServiceEndPointPtr m_spRegistryEndPoint;
};

// True for the same object, for equal GUIDs, or for addresses that the global address
// comparator finds equal. An empty pointer is the same only as another empty one; a node
// whose address cannot be had is the same only by object or GUID.
bool isSameNode(const zeb::kvtnet::node::KvtNodePtr& a, const zeb::kvtnet::node::KvtNodePtr& b);

} // namespace zeb::service::detail
