#pragma once

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/void_cast.hpp>

#include "Base/ZEBGeneral/Source/event/IEventDispatcher.h"

namespace zeb::thread {
class IThread;
}

namespace zeb::events {

class IEventHandler;
class IEventSubscription;
class IRemoteEventSubscription;

// The event queue of an active context as other code sees it. Its operations beyond
// dispatch belong to the active contexts.
class IEventService : public IEventDispatcher {
public:
    ~IEventService() override = default;

    // The context's own thread.
    virtual zeb::thread::IThread* thread() const = 0;
    // Returns once the context has handled the event (at once on the context's own thread).
    virtual void dispatchAndWait(const EventPtr& spEvent) = 0;
    // Handler tables the context offers every event to; from another thread the change is
    // queued as an event.
    virtual void addHandler(IEventHandler* h) = 0;
    virtual void removeHandler(IEventHandler* h) = 0;
    // To the subscribers of this node, or to the registries of all main modules.
    virtual void publish(const EventPtr& spEvent) = 0;
    virtual void distribute(const EventPtr& spEvent) = 0;
    // Registry operations with this service as the dispatcher.
    virtual void subscribe(const IEventSubscription* pSubscription) = 0;
    virtual void subscribeAllModules(const IRemoteEventSubscription* pSubscription) = 0;
    virtual void unsubscribe(const IEventSubscription* pSubscription) = 0;

    // Only the IEventDispatcher base part.
    template <class A> void serialize(A& archive, unsigned int) {
        archive& boost::serialization::base_object<IEventDispatcher>(*this);
    }

    static constexpr const char* kExportKey = "{2F6D027B-6C86-417b-84E9-9CD663FFC698}";
};

int eventServiceExportAnchor();
inline const int kEventServiceExportAnchor = eventServiceExportAnchor();

} // namespace zeb::events

BOOST_CLASS_EXPORT_KEY2(zeb::events::IEventService, "{2F6D027B-6C86-417b-84E9-9CD663FFC698}")
