#pragma once

#include <boost/serialization/export.hpp>

#include "Base/ZEBGeneral/Source/event/Event.h"

namespace zeb::events {

// Anything events can be sent to: a queue, a forwarder, a handler, a machine. The dispatcher
// queues, forwards or delivers the event; the caller keeps its own reference.
class IEventDispatcher {
public:
    virtual ~IEventDispatcher() = default;
    virtual void dispatch(const EventPtr& spEvent) = 0;

    // Travels only as the base of a concrete dispatcher (a proxy): nothing of its own.
    template <class A> void serialize(A&, unsigned int) {}

    static constexpr const char* kExportKey = "{E6059307-E7AF-4aa1-8F32-0D07056FD462}";
};

// Keeps the registration in the program wherever dispatchers are used.
int eventDispatcherExportAnchor();
inline const int kEventDispatcherExportAnchor = eventDispatcherExportAnchor();

} // namespace zeb::events

BOOST_CLASS_EXPORT_KEY2(zeb::events::IEventDispatcher, "{E6059307-E7AF-4aa1-8F32-0D07056FD462}")
