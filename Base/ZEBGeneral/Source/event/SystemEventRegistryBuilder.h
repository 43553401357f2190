#pragma once

// Builds the node's event registry with its two contexts and all its collaborators.

#include <functional>
#include <memory>

#include "Base/ZEBBasic/Source/ProcessIdent.h"
#include "Base/ZEBGeneral/Source/event/EventRegistry.h"
#include "Base/ZEBGeneral/Source/event/IEventRegistry.h"
#include "Base/ZEBGeneral/Source/event/IRemoteEventManager.h"
#include "Base/ZEBGeneral/Source/util/Properties.h"

namespace zeb::activecxt {
class ActiveContext;
}
namespace zeb::kvtnet::node {
class IKvtNodeManager;
}

namespace zeb::events {

class SystemEventRegistryBuilder : public IEventRegistryFactory {
public:
    // Makes the transport between nodes over the registry context's event service.
    using RemoteEventManagerFactory = std::function<std::shared_ptr<IRemoteEventManager>(IEventService*)>;

    void setMainHwModules(const HwModuleList& modules) { m_properties.set("MainHwModules", modules); }
    void setRegistryProcessId(const ProcessIdent& process) { m_properties.set("RegistryProcessId", process); }
    void setRepublishingProcessId(const ProcessIdent& process) {
        m_properties.set("RepublishingProcessId", process);
    }
    // Until the network layer builds the real one, a node without it sends nothing to others.
    void setRemoteEventManagerFactory(const RemoteEventManagerFactory& factory) {
        m_remoteEventManagerFactory = factory;
    }
    void setKvtNodeManager(zeb::kvtnet::node::IKvtNodeManager* pNodeManager) {
        m_pNodeManager = pNodeManager;
    }

    // A missing setting: NoSuchPropertyException; one of another type: BadPropertyTypeException.
    IEventRegistry* create() override;

    // The node start-up's builder: the main modules given, the registry and republish
    // processes from the process map's roles (-1008, -1015).
    static SystemEventRegistryBuilder* createForNode(const HwModuleList& mainModules);
    // Installs that builder as the factory of the system event registry.
    static void initSystemEventRegistry(const HwModuleList& mainModules);

    static constexpr std::int32_t kRegistryRole = -1008;
    static constexpr std::int32_t kRepublishRole = -1015;

    const zeb::util::PropertySet& properties() const { return m_properties; }

private:
    zeb::util::PropertySet m_properties;
    RemoteEventManagerFactory m_remoteEventManagerFactory;
    zeb::kvtnet::node::IKvtNodeManager* m_pNodeManager = nullptr;
};

namespace detail {

class SystemEventRegistryImpl : public IEventRegistry {
public:
    SystemEventRegistryImpl(const std::shared_ptr<zeb::activecxt::ActiveContext>& spRegistryContext,
                            const std::shared_ptr<zeb::activecxt::ActiveContext>& spRepublishContext,
                            const std::shared_ptr<IEventRegistry>& spRegistry,
                            const std::shared_ptr<IRemoteEventDispatcherProvider>& spProvider)
        : m_spRegistryContext(spRegistryContext), m_spRepublishContext(spRepublishContext),
          m_spRegistry(spRegistry), m_spProvider(spProvider) {}
    ~SystemEventRegistryImpl() override;

    void subscribe(const IEventSubscription* s, IEventDispatcher* d) override {
        m_spRegistry->subscribe(s, d);
    }
    void subscribeAllModules(const IRemoteEventSubscription* s, IEventDispatcher* d) override {
        m_spRegistry->subscribeAllModules(s, d);
    }
    void unsubscribe(const IEventSubscription* s) override { m_spRegistry->unsubscribe(s); }
    IEventDispatcher* getProcessDispatcher(const ProcessIdent& p) override {
        return m_spRegistry->getProcessDispatcher(p);
    }
    IEventDispatcher* getAddressDispatcher(const AddressPtr& a) override {
        return m_spRegistry->getAddressDispatcher(a);
    }
    IEventDispatcher* getNodeDispatcher(std::int32_t node) override {
        return m_spRegistry->getNodeDispatcher(node);
    }
    IEventDispatcher* getOwnDispatcher() override { return m_spRegistry->getOwnDispatcher(); }
    IEventDispatcher* getDistributedDispatcher() override { return m_spRegistry->getDistributedDispatcher(); }
    void addRepublishFilter(IRepublishFilter* f) override { m_spRegistry->addRepublishFilter(f); }

    zeb::activecxt::ActiveContext& registryContext() { return *m_spRegistryContext; }
    zeb::activecxt::ActiveContext& republishContext() { return *m_spRepublishContext; }

private:
    std::shared_ptr<zeb::activecxt::ActiveContext> m_spRegistryContext;
    std::shared_ptr<zeb::activecxt::ActiveContext> m_spRepublishContext;
    std::shared_ptr<IEventRegistry> m_spRegistry;
    std::shared_ptr<IRemoteEventDispatcherProvider> m_spProvider;
};

} // namespace detail

} // namespace zeb::events
