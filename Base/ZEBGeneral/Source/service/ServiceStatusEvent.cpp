#include "Base/ZEBGeneral/Source/service/ServiceStatusEvent.h"

#include "Base/ZEBBasic/Source/serialization/SerializationExport.h"

namespace zeb::service {

int serviceStatusEventExportAnchor() {
    return 0;
}

} // namespace zeb::service

BOOST_CLASS_EXPORT_IMPLEMENT(zeb::service::ServiceStatusEvent)
