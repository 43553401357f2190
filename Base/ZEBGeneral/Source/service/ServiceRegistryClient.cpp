#include "Base/ZEBGeneral/Source/service/ServiceRegistryClient.h"

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBGeneral/Source/event/IEventService.h"
#include "Base/ZEBGeneral/Source/messaging/IMessageService.h"
#include "Base/ZEBGeneral/Source/messaging/MessageInfo.h"
#include "Base/ZEBGeneral/Source/service/ServiceStatusEvent.h"
#include "Base/ZEBGeneral/Source/service/SubscriberCmd.h"

namespace zeb::service {

ServiceRegistryClient::ServiceRegistryClient(
    const std::shared_ptr<zeb::messaging::IMessageEndPoint>& spRegistryEndPoint,
    zeb::events::IEventService* pRegistryEventService)
    : m_spRegistryEndPoint(spRegistryEndPoint), m_pRegistryEventService(pRegistryEventService) {
    zeb::assert::assertNotNull(m_spRegistryEndPoint.get(), "spRegistryEndPoint", __FILE__, __LINE__);
    zeb::assert::assertNotNull(m_pRegistryEventService, "pRegistryEventService", __FILE__, __LINE__);
}

void ServiceRegistryClient::addSubscriber(
    const std::shared_ptr<zeb::events::IEventSubscription>& spSubscription,
    const std::shared_ptr<zeb::events::IEventDispatcher>& spDispatcher) {
    zeb::messaging::MessagePtr spCommand(new detail::AddSubscriberCmd(spSubscription, spDispatcher));
    // Not sent through a message service (this may be any thread): the registry's own end
    // point stands as the sender, so the subscriber counts as one of the registry's node.
    m_spRegistryEndPoint->deliver(spCommand, std::make_shared<zeb::messaging::MessageInfo>(0, 0),
                                  m_spRegistryEndPoint);
}

void ServiceRegistryClient::publish(const ServiceStatusEvent& event) {
    m_pRegistryEventService->dispatch(event.clone());
}

} // namespace zeb::service
