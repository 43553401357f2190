#include "Base/ZEBGeneral/Source/messaging/IMessageInfo.h"

#include "Base/ZEBBasic/Source/serialization/SerializationExport.h"
#include "Base/ZEBGeneral/Source/util/ExportRegistration.h"

namespace zeb::messaging {

int messageInfoInterfaceExportAnchor() {
    return 0;
}

} // namespace zeb::messaging

BOOST_CLASS_EXPORT_IMPLEMENT(zeb::messaging::IMessageInfo)
ZEB_REGISTER_ABSTRACT_EXPORT(zeb::messaging::IMessageInfo, IMessageInfo)
