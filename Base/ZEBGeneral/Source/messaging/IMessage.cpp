#include "Base/ZEBGeneral/Source/messaging/IMessage.h"

#include "Base/ZEBBasic/Source/serialization/SerializationExport.h"
#include "Base/ZEBGeneral/Source/util/ExportRegistration.h"

namespace zeb::messaging {

IMessage::~IMessage() = default;

int messageExportAnchor() {
    return 0;
}

} // namespace zeb::messaging

BOOST_CLASS_EXPORT_IMPLEMENT(zeb::messaging::IMessage)
ZEB_REGISTER_ABSTRACT_EXPORT(zeb::messaging::IMessage, IMessage)
