#include "Base/ZEBGeneral/Source/service/RemoteServiceRegistryBuilder.h"

#include "Base/ZEBGeneral/Source/messaging/IMessageService.h"

namespace zeb::service::detail {

std::shared_ptr<IRemoteServiceRegistry>
RemoteServiceRegistryBuilder::createRemoteServiceRegistry(const ServiceEndPointPtr& spRegistryEndPoint) {
    set(kRemoteRegistryEndPoint, spRegistryEndPoint);
    return std::make_shared<RemoteServiceRegistryImpl>(get<zeb::messaging::IMessageService*>(kMessageService),
                                                       get<ServiceEndPointPtr>(kRemoteRegistryEndPoint));
}

} // namespace zeb::service::detail
