#include "Base/ZEBGeneral/Source/event/IEventService.h"

#include "Base/ZEBBasic/Source/serialization/SerializationExport.h"
#include "Base/ZEBGeneral/Source/util/ExportRegistration.h"

namespace zeb::events {

int eventServiceExportAnchor() {
    // The base relation must be known before a service is loaded through a dispatcher pointer.
    boost::serialization::void_cast_register<IEventService, IEventDispatcher>();
    return 0;
}

} // namespace zeb::events

BOOST_CLASS_EXPORT_IMPLEMENT(zeb::events::IEventService)
ZEB_REGISTER_ABSTRACT_EXPORT(zeb::events::IEventService, IEventService)
