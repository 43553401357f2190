#pragma once

#include <boost/serialization/export.hpp>
#include <boost/serialization/split_member.hpp>

#include "Base/ZEBGeneral/Source/event/Event.h"
#include "Base/ZEBGeneral/Source/service/IServiceEndPoint.h"

namespace zeb::service::detail {

// A registry announces its end point to a node that became available.
class ServiceRegistryStartedEvent : public zeb::events::Event {
public:
    ServiceRegistryStartedEvent() : Event(2, 0) {}
    explicit ServiceRegistryStartedEvent(const ServiceEndPointPtr& spRegistryEndPoint)
        : Event(2, 0), m_spRegistryEndPoint(spRegistryEndPoint) {}
    ServiceRegistryStartedEvent(const ServiceRegistryStartedEvent&) = default;
    ZEB_EVENT_CHAIN(ServiceRegistryStartedEvent, zeb::events::Event)

    const ServiceEndPointPtr& getRegistryEndPoint() const { return m_spRegistryEndPoint; }

    // The Event part, then the end point as a shared pointer.
    void save(zeb::serialization::IOutputArchive& archive, unsigned int version) const;
    void load(zeb::serialization::IInputArchive& archive, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    static constexpr const char* kExportKey = "{5972192F-FB9C-4aef-8548-46BE90633B2C}";

private:
    ServiceEndPointPtr m_spRegistryEndPoint;
};

int serviceRegistryStartedEventExportAnchor();
inline const int kServiceRegistryStartedEventExportAnchor = serviceRegistryStartedEventExportAnchor();

} // namespace zeb::service::detail

BOOST_CLASS_EXPORT_KEY2(zeb::service::detail::ServiceRegistryStartedEvent,
                        "{5972192F-FB9C-4aef-8548-46BE90633B2C}")
