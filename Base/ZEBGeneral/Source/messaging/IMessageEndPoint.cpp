#include "Base/ZEBGeneral/Source/messaging/IMessageEndPoint.h"

#include "Base/ZEBBasic/Source/serialization/SerializationExport.h"
#include "Base/ZEBGeneral/Source/util/ExportRegistration.h"

namespace zeb::messaging {

IMessageEndPoint::~IMessageEndPoint() = default;

int messageEndPointExportAnchor() {
    return 0;
}

} // namespace zeb::messaging

BOOST_CLASS_EXPORT_IMPLEMENT(zeb::messaging::IMessageEndPoint)
ZEB_REGISTER_ABSTRACT_EXPORT(zeb::messaging::IMessageEndPoint, IMessageEndPoint)
