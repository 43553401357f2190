#include "Base/ZEBGeneral/Source/service/IServiceEndPoint.h"

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/serialization/SerializationExport.h"
#include "Base/ZEBGeneral/Source/util/ExportRegistration.h"

namespace zeb::service {

IServiceEndPoint::~IServiceEndPoint() = default;

zeb::events::IEventDispatcher* IServiceEndPoint::getEventDispatcher() const {
    ZEB_THROW(zeb::exception::NotSupportedOperationException, "This end point has no event dispatcher");
}

const std::shared_ptr<zeb::messaging::IMessageEndPoint>& IServiceEndPoint::getMessageEndPoint() const {
    ZEB_THROW(zeb::exception::NotSupportedOperationException, "This end point has no message end point");
}

int serviceEndPointExportAnchor() {
    return 0;
}

} // namespace zeb::service

BOOST_CLASS_EXPORT_IMPLEMENT(zeb::service::IServiceEndPoint)
ZEB_REGISTER_ABSTRACT_EXPORT(zeb::service::IServiceEndPoint, IServiceEndPoint)
