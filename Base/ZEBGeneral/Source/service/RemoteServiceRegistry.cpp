#include "Base/ZEBGeneral/Source/service/RemoteServiceRegistry.h"

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/GlobalAddressComparator.h"
#include "Base/ZEBGeneral/Source/messaging/IMessageService.h"
#include "Base/ZEBGeneral/Source/service/SubscriberCmd.h"

namespace zeb::service::detail {

void RemoteServiceRegistryImpl::addSubscriber(const InternalSubscriptionPtr& spSubscription) {
    zeb::assert::assertNotNull(spSubscription.get(), "spSubscription", __FILE__, __LINE__);
    zeb::assert::assertNotNull(m_pLocalMessageService, "m_pLocalMessageService", __FILE__, __LINE__);
    const AddRemoteSubscriberCmd command(spSubscription->subscription, spSubscription->dispatcher);
    const zeb::messaging::MessageEndPointPtr spDestination = m_spRegistryEndPoint
                                                                 ? m_spRegistryEndPoint->getMessageEndPoint()
                                                                 : zeb::messaging::MessageEndPointPtr();
    m_pLocalMessageService->sendMessageCopy(command, spDestination, nullptr);
}

bool isSameNode(const zeb::kvtnet::node::KvtNodePtr& a, const zeb::kvtnet::node::KvtNodePtr& b) {
    if (a == b) {
        return true;
    }
    if (!a || !b) {
        return false;
    }
    if (a->getGuid() == b->getGuid()) {
        return true;
    }
    // A node whose address is not known yet (the own node before the network gave it one, a
    // node known by its GUID only) cannot be shown to be the other one. Letting the failure
    // out would end the registry context's loop in the middle of removing a node's
    // subscribers.
    zeb::kvtnet::service::AddressPtr spA;
    zeb::kvtnet::service::AddressPtr spB;
    try {
        spA = a->getAddress();
        spB = b->getAddress();
    } catch (const zeb::exception::BaseException&) {
        return false;
    }
    if (!spA || !spB) {
        return false;
    }
    return zeb::kvtnet::service::GlobalAddressComparator::instance().compare(*spA, *spB) == 0;
}

} // namespace zeb::service::detail
