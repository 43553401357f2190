#include "Base/ZEBGeneral/Source/service/IServiceEndPoint.h"

#include "Base/ZEBBasic/Source/serialization/SerializationExport.h"
#include "Base/ZEBGeneral/Source/util/ExportRegistration.h"

namespace zeb::service {

IServiceEndPoint::~IServiceEndPoint() = default;

int serviceEndPointExportAnchor() {
    return 0;
}

} // namespace zeb::service

BOOST_CLASS_EXPORT_IMPLEMENT(zeb::service::IServiceEndPoint)
ZEB_REGISTER_ABSTRACT_EXPORT(zeb::service::IServiceEndPoint, IServiceEndPoint)
