#pragma once

#include <memory>

#include "Base/ZEBGeneral/Source/service/RemoteServiceRegistry.h"
#include "Base/ZEBGeneral/Source/util/Properties.h"

namespace zeb::service::detail {

class IRemoteServiceRegistryFactory {
public:
    virtual std::shared_ptr<IRemoteServiceRegistry>
    createRemoteServiceRegistry(const ServiceEndPointPtr& spRegistryEndPoint) = 0;
    virtual ~IRemoteServiceRegistryFactory() = default;
};

// Makes the stand-ins of remote registries from its properties: "MessageService" (the
// registry context's IMessageService*, set when the registry is built) and
// "RemoteRegistryEndPoint" (the announced end point, set by each creation).
class RemoteServiceRegistryBuilder : public IRemoteServiceRegistryFactory, public zeb::util::PropertySet {
public:
    static constexpr const char* kMessageService = "MessageService";
    static constexpr const char* kRemoteRegistryEndPoint = "RemoteRegistryEndPoint";

    // NoSuchPropertyException when "MessageService" was not set.
    std::shared_ptr<IRemoteServiceRegistry>
    createRemoteServiceRegistry(const ServiceEndPointPtr& spRegistryEndPoint) override;
};

} // namespace zeb::service::detail
