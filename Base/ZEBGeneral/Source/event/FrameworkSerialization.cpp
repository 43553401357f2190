#include "Base/ZEBGeneral/Source/event/FrameworkSerialization.h"

#include "Base/ZEBGeneral/Source/event/DistributedDispatchEvent.h"
#include "Base/ZEBGeneral/Source/event/IEventDispatcher.h"
#include "Base/ZEBGeneral/Source/event/IEventService.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/Address.h"
#include "Base/ZEBGeneral/Source/messaging/IMessage.h"
#include "Base/ZEBGeneral/Source/messaging/IMessageEndPoint.h"
#include "Base/ZEBGeneral/Source/messaging/IMessageInfo.h"
#include "Base/ZEBGeneral/Source/messaging/MessageInfo.h"
#include "Base/ZEBGeneral/Source/service/IServiceEndPoint.h"
#include "Base/ZEBGeneral/Source/service/ServiceStatusEvent.h"
#include "Base/ZEBGeneral/Source/util/EmptyType.h"
#include "Base/ZEBGeneral/Source/util/SerializableTypeInfo.h"

namespace zeb::events {

void registerFrameworkSerialization() {
    // Each anchor lives in the file that registers its class.
    (void)distributedDispatchEventExportAnchor();
    (void)eventDispatcherExportAnchor();
    (void)eventServiceExportAnchor();
    (void)zeb::kvtnet::service::addressExportAnchor();
    (void)zeb::messaging::messageExportAnchor();
    (void)zeb::messaging::messageEndPointExportAnchor();
    (void)zeb::messaging::messageInfoInterfaceExportAnchor();
    (void)zeb::messaging::messageInfoExportAnchor();
    (void)zeb::service::serviceEndPointExportAnchor();
    (void)zeb::service::serviceStatusEventExportAnchor();
    (void)zeb::util::emptyTypeExportAnchor();
    (void)zeb::util::serializableTypeInfoExportAnchor();
}

} // namespace zeb::events
