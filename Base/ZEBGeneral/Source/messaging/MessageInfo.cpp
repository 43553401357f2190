#include "Base/ZEBGeneral/Source/messaging/MessageInfo.h"

#include "Base/ZEBBasic/Source/serialization/SerializationExport.h"

namespace zeb::messaging {

int messageInfoExportAnchor() {
    return 0;
}

} // namespace zeb::messaging

BOOST_CLASS_EXPORT_IMPLEMENT(zeb::messaging::MessageInfo)
