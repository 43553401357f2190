#include "Base/ZEBGeneral/Source/service/ServiceRegistryCommandHandler.h"

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBGeneral/Source/event/IEventService.h"
#include "Base/ZEBGeneral/Source/service/SubscriberCmd.h"

namespace zeb::service::detail {

ServiceRegistryCommandHandlerImpl::ServiceRegistryCommandHandlerImpl(
    zeb::messaging::IMessageService* pMessageService, zeb::events::IEventService* pEventService,
    const ServiceEndPointPtr& spOwnEndPoint, const std::shared_ptr<ILocalServiceRegistry>& spLocalRegistry,
    const std::shared_ptr<IRemoteServiceRegistryManager>& spManager)
    : m_pMessageService(pMessageService), m_pEventService(pEventService), m_spOwnEndPoint(spOwnEndPoint),
      m_spLocalRegistry(spLocalRegistry), m_spManager(spManager) {
    zeb::assert::assertNotNull(m_pMessageService, "pMessageService", __FILE__, __LINE__);
    zeb::assert::assertNotNull(m_pEventService, "pEventService", __FILE__, __LINE__);
    zeb::assert::assertNotNull(m_spLocalRegistry.get(), "spLocalRegistry", __FILE__, __LINE__);
    zeb::assert::assertNotNull(m_spManager.get(), "spManager", __FILE__, __LINE__);
    m_pMessageService->addMessageHandler(this);
    m_pEventService->addHandler(this);
    m_pEventService->subscribe(&m_nodeSubscription);
    m_pEventService->subscribe(&m_startedSubscription);
}

ServiceRegistryCommandHandlerImpl::~ServiceRegistryCommandHandlerImpl() {
    try {
        m_pEventService->unsubscribe(&m_startedSubscription);
        m_pEventService->unsubscribe(&m_nodeSubscription);
        m_pEventService->removeHandler(this);
        m_pMessageService->removeMessageHandler(this);
    } catch (...) {
    }
}

bool ServiceRegistryCommandHandlerImpl::handle(const zeb::messaging::MessagePtr& spMessage,
                                               const zeb::messaging::MessageInfoPtr&,
                                               const zeb::messaging::MessageEndPointPtr& spSender) {
    const zeb::kvtnet::node::KvtNodePtr spNode =
        spSender ? spSender->getNode() : zeb::kvtnet::node::KvtNodePtr();
    if (const auto* pLocal = dynamic_cast<const AddSubscriberCmd*>(spMessage.get())) {
        auto spSubscription = std::make_shared<InternalSubscription>(pLocal->getSubscription(),
                                                                     pLocal->getDispatcher(), spNode);
        m_spManager->addSubscriber(spSubscription);
        m_spLocalRegistry->addSubscriber(spSubscription);
        return true;
    }
    if (const auto* pRemote = dynamic_cast<const AddRemoteSubscriberCmd*>(spMessage.get())) {
        // Never passed on: a subscriber from another node reaches the other nodes through
        // its own registry.
        m_spLocalRegistry->addSubscriber(std::make_shared<InternalSubscription>(
            pRemote->getSubscription(), pRemote->getDispatcher(), spNode));
        return true;
    }
    return false;
}

void ServiceRegistryCommandHandlerImpl::handle(const zeb::kvtnet::node::EvKvtNodeAvailable& event) {
    if (!event.getFlag() || !event.getNode()) {
        return;
    }
    // The node's registry sends its subscribers again on our announcement: drop the old ones
    // first so that each is held once.
    m_spLocalRegistry->removeSubscribersOfNode(event.getNode());
    zeb::events::IEventDispatcher* pNodeDispatcher = event.getNode()->getEventDispatcher();
    if (pNodeDispatcher != nullptr) {
        pNodeDispatcher->dispatch(zeb::events::EventPtr(new ServiceRegistryStartedEvent(m_spOwnEndPoint)));
    }
}

void ServiceRegistryCommandHandlerImpl::handle(const ServiceRegistryStartedEvent& event) {
    m_spManager->addRemoteRegistry(event.getRegistryEndPoint());
}

} // namespace zeb::service::detail
