#pragma once

// The registry's answer to commands and announcements: subscribers from clients of this
// node and from other nodes' registries, nodes that became available, and registries that
// announced themselves.

#include <memory>

#include "Base/ZEBGeneral/Source/event/EventHandler.h"
#include "Base/ZEBGeneral/Source/event/EventSubscription.h"
#include "Base/ZEBGeneral/Source/kvtnet/node/EvKvtNodeAvailable.h"
#include "Base/ZEBGeneral/Source/messaging/IMessageService.h"
#include "Base/ZEBGeneral/Source/service/RemoteServiceRegistryManager.h"
#include "Base/ZEBGeneral/Source/service/ServiceRegistry.h"
#include "Base/ZEBGeneral/Source/service/ServiceRegistryStartedEvent.h"
#include "Base/ZEBGeneral/Source/util/TypeList.h"

namespace zeb::events {
class IEventService;
}

namespace zeb::service::detail {

// Registry context thread only. Enters itself at the message service and the event service
// and subscribes the context to node availability and registry announcements.
class ServiceRegistryCommandHandlerImpl
    : public zeb::messaging::IMessageHandler,
      public zeb::events::EventHandler<
          zeb::util::TypeList<zeb::kvtnet::node::EvKvtNodeAvailable, ServiceRegistryStartedEvent>> {
public:
    ServiceRegistryCommandHandlerImpl(zeb::messaging::IMessageService* pMessageService,
                                      zeb::events::IEventService* pEventService,
                                      const ServiceEndPointPtr& spOwnEndPoint,
                                      const std::shared_ptr<ILocalServiceRegistry>& spLocalRegistry,
                                      const std::shared_ptr<IRemoteServiceRegistryManager>& spManager);
    ~ServiceRegistryCommandHandlerImpl() override;
    ServiceRegistryCommandHandlerImpl(const ServiceRegistryCommandHandlerImpl&) = delete;
    ServiceRegistryCommandHandlerImpl& operator=(const ServiceRegistryCommandHandlerImpl&) = delete;

    // Takes the two subscriber commands; declines every other message.
    bool handle(const zeb::messaging::MessagePtr& spMessage, const zeb::messaging::MessageInfoPtr& spInfo,
                const zeb::messaging::MessageEndPointPtr& spSender) override;
    using zeb::events::EventHandler<
        zeb::util::TypeList<zeb::kvtnet::node::EvKvtNodeAvailable, ServiceRegistryStartedEvent>>::handle;

protected:
    void handle(const zeb::kvtnet::node::EvKvtNodeAvailable& event) override;
    void handle(const ServiceRegistryStartedEvent& event) override;

private:
    zeb::messaging::IMessageService* m_pMessageService;
    zeb::events::IEventService* m_pEventService;
    ServiceEndPointPtr m_spOwnEndPoint;
    std::shared_ptr<ILocalServiceRegistry> m_spLocalRegistry;
    std::shared_ptr<IRemoteServiceRegistryManager> m_spManager;
    // Held for as long as the registry subscribes with them.
    zeb::events::SingleEventSubscription<zeb::kvtnet::node::EvKvtNodeAvailable> m_nodeSubscription;
    zeb::events::SingleEventSubscription<ServiceRegistryStartedEvent> m_startedSubscription;
};

// The small owning front of the command handler: what the registry's start-up keeps.
class ServiceRegistryCommandHandler {
public:
    ServiceRegistryCommandHandler(zeb::messaging::IMessageService* pMessageService,
                                  zeb::events::IEventService* pEventService,
                                  const ServiceEndPointPtr& spOwnEndPoint,
                                  const std::shared_ptr<ILocalServiceRegistry>& spLocalRegistry,
                                  const std::shared_ptr<IRemoteServiceRegistryManager>& spManager)
        : m_spImpl(std::make_unique<ServiceRegistryCommandHandlerImpl>(
              pMessageService, pEventService, spOwnEndPoint, spLocalRegistry, spManager)) {}

    ServiceRegistryCommandHandlerImpl& impl() { return *m_spImpl; }

private:
    std::unique_ptr<ServiceRegistryCommandHandlerImpl> m_spImpl;
};

} // namespace zeb::service::detail
