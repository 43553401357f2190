#include "Base/ZEBGeneral/Source/event/SystemEventRegistryBuilder.h"

#include "Base/ZEBBasic/Source/DeveloperLog.h"
#include "Base/ZEBBasic/Source/GlobalModuleInfo.h"
#include "Base/ZEBGeneral/Source/ProcessMap.h"
#include "Base/ZEBGeneral/Source/activecxt/ActiveContext.h"
#include "Base/ZEBGeneral/Source/event/EventDispatcherProxyFactory.h"
#include "Base/ZEBGeneral/Source/event/EventDispatcherRegistry.h"
#include "Base/ZEBGeneral/Source/event/EventRepublisher.h"
#include "Base/ZEBGeneral/Source/event/ISynchronousCall.h"
#include "Base/ZEBGeneral/Source/event/RemoteEventDispatcherProvider.h"
#include "Base/ZEBGeneral/Source/event/SystemEventRegistry.h"
#include "Base/ZEBGeneral/Source/event/detail/SystemEventRegistryProxy.h"
#include "Base/ZEBGeneral/Source/kvtnet/node/DummyKvtNodeManager.h"
#include "Base/ZEBGeneral/Source/thread/OsEventPool.h"

namespace zeb::events {

namespace {

// The transport while the network is switched off: envelopes for other nodes go nowhere.
class NullRemoteEventManager : public IRemoteEventManager {
public:
    void addListener(IEventDispatcher* pListener) override {
        zeb::assert::assertNotNull(pListener, "pListener", __FILE__, __LINE__);
    }
    void removeListener(IEventDispatcher*) override {}
    void send(const DistributedDispatchEvent&, const zeb::kvtnet::service::AddressPtr&) override {}
};

using LookupCall =
    SynchronousCall<detail::EventDispatcherRequestEvent, detail::EventDispatcherReplyEvent, 4000>;

} // namespace

namespace detail {

SystemEventRegistryImpl::~SystemEventRegistryImpl() {
    m_spRegistry.reset();
    m_spRepublishContext.reset();
    m_spRegistryContext.reset();
}

} // namespace detail

SystemEventRegistryBuilder* SystemEventRegistryBuilder::createForNode(const HwModuleList& mainModules) {
    auto* pBuilder = new SystemEventRegistryBuilder();
    pBuilder->setMainHwModules(mainModules);
    pBuilder->setRegistryProcessId(ProcessIdent(ProcessMap::instance()->processIdOf(kRegistryRole)));
    pBuilder->setRepublishingProcessId(ProcessIdent(ProcessMap::instance()->processIdOf(kRepublishRole)));
    return pBuilder;
}

void SystemEventRegistryBuilder::initSystemEventRegistry(const HwModuleList& mainModules) {
    SystemEventRegistry::initialize(std::shared_ptr<IEventRegistryFactory>(createForNode(mainModules)));
}

IEventRegistry* SystemEventRegistryBuilder::create() {
    const auto& registryProcess = m_properties.get<ProcessIdent>("RegistryProcessId");
    const auto& republishProcess = m_properties.get<ProcessIdent>("RepublishingProcessId");
    const auto& mainModules = m_properties.get<HwModuleList>("MainHwModules");

    auto spRegistryContext = std::make_shared<zeb::activecxt::ActiveContext>("EventRegistryContext",
                                                                             registryProcess, 50, 65536, 700);
    auto spRepublishContext =
        std::make_shared<zeb::activecxt::ActiveContext>("EventRepublishContext", republishProcess, 35);
    IEventService* pRegistryService = spRegistryContext->getEventService();

    static zeb::kvtnet::node::DummyKvtNodeManager s_dummyNodeManager;
    if (!SystemEventDispatcherProxyFactory::isInitialized()) {
        SystemEventDispatcherProxyFactory::init(
            pRegistryService, m_pNodeManager != nullptr ? m_pNodeManager : &s_dummyNodeManager);
    }
    IEventDispatcherProxyFactory& proxyFactory = SystemEventDispatcherProxyFactory::instance();

    auto spSyncCall = std::make_shared<LookupCall>(pRegistryService, &proxyFactory,
                                                   &zeb::thread::SingletonOsEventPool::instance());
    std::shared_ptr<IRemoteEventManager> spRemoteEventManager =
        m_remoteEventManagerFactory ? m_remoteEventManagerFactory(pRegistryService) : nullptr;
    if (!spRemoteEventManager) {
        spRemoteEventManager = std::make_shared<NullRemoteEventManager>();
    }
    auto spRepublisher =
        std::make_shared<EventRepublisher>(pRegistryService, spRepublishContext->getEventService());
    auto spProviderProxy = std::make_shared<detail::RemoteEventDispatcherProviderProxy>();
    EventDispatcherRegistry& dispatcherRegistry = EventDispatcherRegistry::instance();

    auto spRegistry =
        std::make_shared<EventRegistry>(pRegistryService, spRepublisher, &proxyFactory, spProviderProxy,
                                        &dispatcherRegistry, ProcessMap::instance(), mainModules,
                                        zeb::GlobalModuleInfo::instance().moduleInfo().ownModuleNumber());
    auto spProvider = std::make_shared<RemoteEventDispatcherProvider>(
        spRegistry.get(), &proxyFactory, pRegistryService, spSyncCall, spRemoteEventManager,
        &dispatcherRegistry);
    spProviderProxy->setTarget(spProvider);
    auto* pResult =
        new detail::SystemEventRegistryImpl(spRegistryContext, spRepublishContext, spRegistry, spProvider);
    spRegistryContext->start();
    spRepublishContext->start();
    return pResult;
}

} // namespace zeb::events
