#pragma once

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>

#include "Base/ZEBGeneral/Source/event/Event.h"

namespace zeb::service {

// A change of a service's status, sent to the service registries of the nodes. Derived
// events say which change; the base carries only the Event part.
class ServiceStatusEvent : public zeb::events::Event {
public:
    ServiceStatusEvent() : Event(2, 0) {}
    ZEB_EVENT_CHAIN(ServiceStatusEvent, zeb::events::Event)

    template <class A> void serialize(A& archive, unsigned int) {
        archive& boost::serialization::base_object<zeb::events::Event>(*this);
    }

    static constexpr const char* kExportKey = "{FFB3F862-4E7B-46e2-B992-66215A82004C}";
};

int serviceStatusEventExportAnchor();
inline const int kServiceStatusEventExportAnchor = serviceStatusEventExportAnchor();

} // namespace zeb::service

BOOST_CLASS_EXPORT_KEY2(zeb::service::ServiceStatusEvent, "{FFB3F862-4E7B-46e2-B992-66215A82004C}")
