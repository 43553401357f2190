#pragma once

#include "Base/ZEBGeneral/Source/messaging/IMessageEndPoint.h"
#include "Base/ZEBGeneral/Source/service/IServiceRegistry.h"

namespace zeb::events {
class IEventService;
}

namespace zeb::service {

// Reaches the registry through its context: subscribers as commands delivered to the
// registry's message end point, status events dispatched into its event service.
class ServiceRegistryClient : public IServiceRegistry {
public:
    ServiceRegistryClient(const std::shared_ptr<zeb::messaging::IMessageEndPoint>& spRegistryEndPoint,
                          zeb::events::IEventService* pRegistryEventService);

    void addSubscriber(const std::shared_ptr<zeb::events::IEventSubscription>& spSubscription,
                       const std::shared_ptr<zeb::events::IEventDispatcher>& spDispatcher) override;
    void publish(const ServiceStatusEvent& event) override;

private:
    std::shared_ptr<zeb::messaging::IMessageEndPoint> m_spRegistryEndPoint;
    zeb::events::IEventService* m_pRegistryEventService;
};

// Some callers name it among the registry's own parts.
namespace detail {
using zeb::service::ServiceRegistryClient;
}

} // namespace zeb::service
