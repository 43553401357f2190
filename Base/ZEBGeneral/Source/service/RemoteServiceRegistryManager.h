#pragma once

#include <map>
#include <memory>
#include <vector>

#include "Base/ZEBGeneral/Source/kvtnet/service/Address.h"
#include "Base/ZEBGeneral/Source/service/RemoteServiceRegistry.h"
#include "Base/ZEBGeneral/Source/service/RemoteServiceRegistryBuilder.h"

namespace zeb::service::detail {

// Keeps one stand-in per known remote registry and the subscribers of the own node's
// clients, and passes every such subscriber to every remote registry.
class IRemoteServiceRegistryManager {
public:
    // To every remote registry known now, then kept for those that announce themselves later.
    virtual void addSubscriber(const InternalSubscriptionPtr& spSubscription) = 0;
    // A registry announced its end point: its stand-in is made or given the new end point,
    // then all kept subscribers go to it in the order they came.
    virtual void addRemoteRegistry(const ServiceEndPointPtr& spEndPoint) = 0;
    virtual ~IRemoteServiceRegistryManager() = default;
};

// Registry context thread only.
class RemoteServiceRegistryManager : public IRemoteServiceRegistryManager {
public:
    explicit RemoteServiceRegistryManager(std::shared_ptr<IRemoteServiceRegistryFactory> spFactory);

    void addSubscriber(const InternalSubscriptionPtr& spSubscription) override;
    // An end point without message end point, node or node address names no registry that
    // could be reached: it is ignored.
    void addRemoteRegistry(const ServiceEndPointPtr& spEndPoint) override;

    std::size_t remoteRegistryCount() const { return m_remoteRegistries.size(); }
    std::size_t localSubscriberCount() const { return m_localSubscribers.size(); }

private:
    // Orders node addresses as the global address comparator does.
    struct AddressOrder {
        bool operator()(const zeb::kvtnet::service::AddressPtr& a,
                        const zeb::kvtnet::service::AddressPtr& b) const;
    };

    std::shared_ptr<IRemoteServiceRegistryFactory> m_spFactory;
    std::map<zeb::kvtnet::service::AddressPtr, std::shared_ptr<IRemoteServiceRegistry>, AddressOrder>
        m_remoteRegistries;
    std::vector<InternalSubscriptionPtr> m_localSubscribers;
};

} // namespace zeb::service::detail
