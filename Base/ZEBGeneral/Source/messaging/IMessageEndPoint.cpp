#include "Base/ZEBGeneral/Source/messaging/IMessageEndPoint.h"

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/serialization/SerializationExport.h"
#include "Base/ZEBGeneral/Source/kvtnet/node/IKvtNode.h"
#include "Base/ZEBGeneral/Source/messaging/IMessage.h"
#include "Base/ZEBGeneral/Source/messaging/IMessageInfo.h"
#include "Base/ZEBGeneral/Source/util/ExportRegistration.h"

namespace zeb::messaging {

IMessageEndPoint::~IMessageEndPoint() = default;

void IMessageEndPoint::deliver(std::shared_ptr<IMessage>, std::shared_ptr<IMessageInfo>,
                               const std::shared_ptr<IMessageEndPoint>&) {
    ZEB_THROW(zeb::exception::NotSupportedOperationException, "This end point does not deliver messages");
}

void IMessageEndPoint::notifyNotHandled(const std::shared_ptr<IMessageInfo>&,
                                        const std::shared_ptr<IMessageEndPoint>&) {
    ZEB_THROW(zeb::exception::NotSupportedOperationException, "This end point does not take notices");
}

std::shared_ptr<zeb::kvtnet::node::IKvtNode> IMessageEndPoint::getNode() const {
    return {};
}

int messageEndPointExportAnchor() {
    return 0;
}

} // namespace zeb::messaging

BOOST_CLASS_EXPORT_IMPLEMENT(zeb::messaging::IMessageEndPoint)
ZEB_REGISTER_ABSTRACT_EXPORT(zeb::messaging::IMessageEndPoint, IMessageEndPoint)
