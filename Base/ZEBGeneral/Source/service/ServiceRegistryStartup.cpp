#include "Base/ZEBGeneral/Source/service/ServiceRegistryStartup.h"

#include <memory>

#include "Base/ZEBBasic/Source/ProcessIdent.h"
#include "Base/ZEBGeneral/Source/ProcessMap.h"
#include "Base/ZEBGeneral/Source/activecxt/ActiveContext.h"
#include "Base/ZEBGeneral/Source/messaging/IMessageService.h"
#include "Base/ZEBGeneral/Source/service/GlobalServiceRegistry.h"
#include "Base/ZEBGeneral/Source/service/RemoteServiceRegistryBuilder.h"
#include "Base/ZEBGeneral/Source/service/RemoteServiceRegistryManager.h"
#include "Base/ZEBGeneral/Source/service/ServiceEndPointFactory.h"
#include "Base/ZEBGeneral/Source/service/ServiceRegistry.h"
#include "Base/ZEBGeneral/Source/service/ServiceRegistryClient.h"
#include "Base/ZEBGeneral/Source/service/ServiceRegistryCommandHandler.h"

namespace zeb::service {

namespace {
constexpr std::int32_t kRegistryRole = -1013;
constexpr int kPriority = 2;
constexpr int kStackSize = 0x4000;
constexpr int kQueueLength = 300;
} // namespace

void startServiceRegistry() {
    // Never released: the context serves the registry until the program ends.
    auto* pContext = new zeb::activecxt::ActiveContext(
        "ServiceRegistryContext", ProcessIdent(ProcessMap::instance()->processIdOf(kRegistryRole)), kPriority,
        kStackSize, kQueueLength);
    zeb::events::IEventService* pEventService = pContext->getEventService();
    zeb::messaging::IMessageService* pMessageService = pContext->messageService();

    const ServiceEndPointPtr spOwnEndPoint =
        ServiceEndPointFactory::instance().createServiceEndPoint(pContext);
    auto spLocalRegistry = std::make_shared<detail::ServiceRegistryImpl>(pEventService);
    auto spBuilder = std::make_shared<detail::RemoteServiceRegistryBuilder>();
    spBuilder->set(detail::RemoteServiceRegistryBuilder::kMessageService, pMessageService);
    auto spManager = std::make_shared<detail::RemoteServiceRegistryManager>(spBuilder);
    // Never released either: it answers the registry's commands for the program's life.
    new detail::ServiceRegistryCommandHandler(pMessageService, pEventService, spOwnEndPoint, spLocalRegistry,
                                              spManager);
    pContext->start();

    GlobalServiceRegistry::set(
        std::make_shared<ServiceRegistryClient>(pMessageService->endPoint(), pEventService));
}

} // namespace zeb::service
