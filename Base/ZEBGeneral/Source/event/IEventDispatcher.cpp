#include "Base/ZEBGeneral/Source/event/IEventDispatcher.h"

#include "Base/ZEBBasic/Source/serialization/SerializationExport.h"
#include "Base/ZEBGeneral/Source/util/ExportRegistration.h"

namespace zeb::events {

int eventDispatcherExportAnchor() {
    return 0;
}

} // namespace zeb::events

BOOST_CLASS_EXPORT_IMPLEMENT(zeb::events::IEventDispatcher)
ZEB_REGISTER_ABSTRACT_EXPORT(zeb::events::IEventDispatcher, IEventDispatcher)
