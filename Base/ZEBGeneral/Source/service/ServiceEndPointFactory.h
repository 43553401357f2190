#pragma once

#include <memory>

#include "Base/ZEBGeneral/Source/service/IServiceEndPoint.h"

namespace zeb::activecxt {
class IActiveContext;
}

namespace zeb::service {

class IServiceEndPointFactory {
public:
    // The end point of the context: its event service and its message end point. A null
    // context throws AssertNotNullFailure "pContext".
    virtual std::shared_ptr<IServiceEndPoint>
    createServiceEndPoint(zeb::activecxt::IActiveContext* pContext) = 0;
    virtual ~IServiceEndPointFactory() = default;
};

namespace detail {

class ServiceEndPointFactory : public IServiceEndPointFactory {
public:
    std::shared_ptr<IServiceEndPoint>
    createServiceEndPoint(zeb::activecxt::IActiveContext* pContext) override;

    // The process-wide factory, made on first use under the singleton lock; lives until the
    // process ends.
    static IServiceEndPointFactory& instance();
};

} // namespace detail

using detail::ServiceEndPointFactory;

} // namespace zeb::service
