#pragma once

#include <memory>

namespace zeb::events {
class IEventSubscription;
class IEventDispatcher;
} // namespace zeb::events

namespace zeb::service {

class ServiceStatusEvent;

// How the rest of the program reaches the node's service registry; callable from any thread.
class IServiceRegistry {
public:
    virtual ~IServiceRegistry() = default;
    // From then on the service status events that the subscription matches, of this node and
    // of the others, also those announced before, are dispatched to the dispatcher.
    virtual void addSubscriber(const std::shared_ptr<zeb::events::IEventSubscription>& spSubscription,
                               const std::shared_ptr<zeb::events::IEventDispatcher>& spDispatcher) = 0;
    // Announces a change of a service's status (a copy is taken).
    virtual void publish(const ServiceStatusEvent& event) = 0;
};

} // namespace zeb::service
