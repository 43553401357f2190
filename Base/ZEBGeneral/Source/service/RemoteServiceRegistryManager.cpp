#include "Base/ZEBGeneral/Source/service/RemoteServiceRegistryManager.h"

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/GlobalAddressComparator.h"
#include "Base/ZEBGeneral/Source/messaging/IMessageEndPoint.h"

namespace zeb::service::detail {

bool RemoteServiceRegistryManager::AddressOrder::operator()(const zeb::kvtnet::service::AddressPtr& a,
                                                            const zeb::kvtnet::service::AddressPtr& b) const {
    return zeb::kvtnet::service::GlobalAddressComparator::instance().compare(*a, *b) < 0;
}

RemoteServiceRegistryManager::RemoteServiceRegistryManager(
    std::shared_ptr<IRemoteServiceRegistryFactory> spFactory)
    : m_spFactory(std::move(spFactory)) {
    zeb::assert::assertNotNull(m_spFactory.get(), "spFactory", __FILE__, __LINE__);
}

void RemoteServiceRegistryManager::addSubscriber(const InternalSubscriptionPtr& spSubscription) {
    for (auto& entry : m_remoteRegistries) {
        entry.second->addSubscriber(spSubscription);
    }
    m_localSubscribers.push_back(spSubscription);
}

void RemoteServiceRegistryManager::addRemoteRegistry(const ServiceEndPointPtr& spEndPoint) {
    // The announcement comes from outside: one that names no reachable registry must not end
    // the registry context's loop.
    if (!spEndPoint || !spEndPoint->getMessageEndPoint()) {
        return;
    }
    const zeb::kvtnet::node::KvtNodePtr spNode = spEndPoint->getMessageEndPoint()->getNode();
    if (!spNode) {
        return;
    }
    const zeb::kvtnet::service::AddressPtr spAddress = spNode->getAddress();
    if (!spAddress) {
        return;
    }
    std::shared_ptr<IRemoteServiceRegistry>& spRegistry = m_remoteRegistries[spAddress];
    if (!spRegistry) {
        spRegistry = m_spFactory->createRemoteServiceRegistry(spEndPoint);
    } else {
        spRegistry->setRegistryEndPoint(spEndPoint);
    }
    for (const InternalSubscriptionPtr& spSubscription : m_localSubscribers) {
        spRegistry->addSubscriber(spSubscription);
    }
}

} // namespace zeb::service::detail
