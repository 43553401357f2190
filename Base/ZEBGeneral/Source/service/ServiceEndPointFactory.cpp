#include "Base/ZEBGeneral/Source/service/ServiceEndPointFactory.h"

#include <atomic>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/Singleton.h"
#include "Base/ZEBGeneral/Source/activecxt/ActiveContext.h"
#include "Base/ZEBGeneral/Source/messaging/IMessageService.h"
#include "Base/ZEBGeneral/Source/service/ServiceEndPoint.h"

namespace zeb::service::detail {

std::shared_ptr<IServiceEndPoint>
ServiceEndPointFactory::createServiceEndPoint(zeb::activecxt::IActiveContext* pContext) {
    zeb::assert::assertNotNull(pContext, "pContext", __FILE__, __LINE__);
    zeb::messaging::IMessageService* pMessageService = pContext->messageService();
    // A context without a mailbox has no message service: its end point has events only.
    const zeb::messaging::MessageEndPointPtr spMessageEndPoint =
        pMessageService != nullptr ? pMessageService->endPoint() : zeb::messaging::MessageEndPointPtr();
    return std::make_shared<ServiceEndPoint>(pContext->getEventService(), spMessageEndPoint);
}

IServiceEndPointFactory& ServiceEndPointFactory::instance() {
    static std::atomic<IServiceEndPointFactory*> s_pInstance{nullptr};
    return createOnce(s_pInstance, [] {
        static std::shared_ptr<IServiceEndPointFactory>* s_pHolder =
            new std::shared_ptr<IServiceEndPointFactory>(std::make_shared<ServiceEndPointFactory>());
        return s_pHolder->get();
    });
}

} // namespace zeb::service::detail
