#pragma once

// One node's event machinery built by hand (registry and republish contexts, proxy factory,
// republisher, registry, remote provider), so that several nodes can live in one test
// process and meet over an in-memory bus.

#include <memory>
#include <vector>

#include "Base/ZEBGeneral/Source/activecxt/ActiveContext.h"
#include "Base/ZEBGeneral/Source/event/EventDispatcherProxyFactory.h"
#include "Base/ZEBGeneral/Source/event/EventDispatcherRegistry.h"
#include "Base/ZEBGeneral/Source/event/EventRegistry.h"
#include "Base/ZEBGeneral/Source/event/EventRepublisher.h"
#include "Base/ZEBGeneral/Source/event/ISynchronousCall.h"
#include "Base/ZEBGeneral/Source/event/RemoteEventDispatcherProvider.h"
#include "Base/ZEBGeneral/Source/event/detail/SystemEventRegistryProxy.h"
#include "Base/ZEBGeneral/Source/thread/OsEventPool.h"
#include "tests/support/InMemoryRemoteEventManager.h"
#include "tests/support/OsShellForTests.h"

namespace zeb::test {

template <int LookupTimeoutMs = 4000> class EventRegistryNode : private OsShellReady {
public:
    using LookupCall =
        zeb::events::SynchronousCall<zeb::events::detail::EventDispatcherRequestEvent,
                                     zeb::events::detail::EventDispatcherReplyEvent, LookupTimeoutMs>;

    EventRegistryNode(InMemoryEventBus& bus, std::int32_t module,
                      const zeb::events::HwModuleList& mainModules)
        : registryContext("EventRegistryContext", ProcessIdent(), 50, 65536, 700),
          republishContext("EventRepublishContext", ProcessIdent(), 35),
          factory(module, registryContext.getEventService()) {
        zeb::events::IEventService* pService = registryContext.getEventService();
        syncCall =
            std::make_shared<LookupCall>(pService, &factory, &zeb::thread::SingletonOsEventPool::instance());
        remoteManager = std::make_shared<InMemoryRemoteEventManager>(bus, module, &factory);
        republisher =
            std::make_shared<zeb::events::EventRepublisher>(pService, republishContext.getEventService());
        auto spProxy = std::make_shared<zeb::events::detail::RemoteEventDispatcherProviderProxy>();
        registry = std::make_unique<zeb::events::EventRegistry>(
            pService, republisher, &factory, spProxy, &dispatcherRegistry, nullptr, mainModules, module);
        registryContext.eventService().setEventRegistry(registry.get());
        republishContext.eventService().setEventRegistry(registry.get());
        provider = std::make_shared<zeb::events::RemoteEventDispatcherProvider>(
            registry.get(), &factory, pService, syncCall, remoteManager, &dispatcherRegistry);
        spProxy->setTarget(provider);
        registryContext.start();
        republishContext.start();
        startCreatedThreads();
    }

    ~EventRegistryNode() {
        // The provider cancels its subscription synchronously, so it goes while the registry
        // context still runs; then the contexts stop, so that no queued event reaches the
        // registry being taken down.
        drain();
        provider.reset();
        drainRepublisher();
        registryContext.eventService().stop(5000);
        republishContext.eventService().stop(5000);
        registry.reset();
    }

    // Waits until the registry context has handled everything queued before the call.
    void drain() {
        registryContext.getEventService()->dispatchAndWait(zeb::events::EventPtr(new zeb::events::Event()));
    }
    // Lets a chain of registry operations that queue each other (a received remote
    // subscription takes four hops) run to its end, replays included.
    void settle() {
        for (int i = 0; i < 4; ++i) {
            drain();
        }
        drainRepublisher();
    }

    // Registry operations, then the replays they asked for, then the replays' reports.
    void drainRepublisher() {
        drain();
        republishContext.getEventService()->dispatchAndWait(zeb::events::EventPtr(new zeb::events::Event()));
        drain();
    }

    zeb::activecxt::ActiveContext registryContext;
    zeb::activecxt::ActiveContext republishContext;
    zeb::events::EventDispatcherProxyFactory factory;
    zeb::events::EventDispatcherRegistry dispatcherRegistry;
    std::shared_ptr<LookupCall> syncCall;
    std::shared_ptr<InMemoryRemoteEventManager> remoteManager;
    std::shared_ptr<zeb::events::EventRepublisher> republisher;
    std::unique_ptr<zeb::events::EventRegistry> registry;
    std::shared_ptr<zeb::events::RemoteEventDispatcherProvider> provider;
};

} // namespace zeb::test
