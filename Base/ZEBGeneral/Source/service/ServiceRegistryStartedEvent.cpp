#include "Base/ZEBGeneral/Source/service/ServiceRegistryStartedEvent.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>

#include "Base/ZEBBasic/Source/serialization/SerializationExport.h"

namespace zeb::service::detail {

void ServiceRegistryStartedEvent::save(zeb::serialization::IOutputArchive& archive, unsigned int) const {
    archive << boost::serialization::base_object<zeb::events::Event>(*this);
    archive << m_spRegistryEndPoint;
}

void ServiceRegistryStartedEvent::load(zeb::serialization::IInputArchive& archive, unsigned int) {
    archive >> boost::serialization::base_object<zeb::events::Event>(*this);
    archive >> m_spRegistryEndPoint;
}

int serviceRegistryStartedEventExportAnchor() {
    boost::serialization::void_cast_register<ServiceRegistryStartedEvent, zeb::events::Event>();
    return 0;
}

} // namespace zeb::service::detail

BOOST_CLASS_EXPORT_IMPLEMENT(zeb::service::detail::ServiceRegistryStartedEvent)
