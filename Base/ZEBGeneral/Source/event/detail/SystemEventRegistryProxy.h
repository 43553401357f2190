#pragma once

#include <memory>

#include "Base/ZEBGeneral/Source/event/IEventRegistry.h"

namespace zeb::events::detail {

class SystemEventRegistryProxyImpl;

// The stable stand-in for the system event registry. Registrations made before the
// registry exists are queued and replayed in order when it is created; the dispatcher
// queries create it. Afterwards every call goes straight through.
class SystemEventRegistryProxy : public IEventRegistry {
public:
    // Created on first use under the singleton lock; never destroyed.
    static SystemEventRegistryProxy& instance();

    void subscribe(const IEventSubscription* pSubscription, IEventDispatcher* pDispatcher) override;
    void subscribeAllModules(const IRemoteEventSubscription* pSubscription,
                             IEventDispatcher* pDispatcher) override;
    void unsubscribe(const IEventSubscription* pSubscription) override;
    IEventDispatcher* getProcessDispatcher(const ProcessIdent& process) override;
    IEventDispatcher* getAddressDispatcher(const AddressPtr& spAddress) override;
    IEventDispatcher* getNodeDispatcher(std::int32_t node) override;
    IEventDispatcher* getOwnDispatcher() override;
    IEventDispatcher* getDistributedDispatcher() override;
    void addRepublishFilter(IRepublishFilter* pFilter) override;
    ~SystemEventRegistryProxy() override;

    // Called once, by SystemEventRegistry::instance when it has created the registry.
    void setRegistry(const std::shared_ptr<IEventRegistry>& spRegistry);

    // Test support: back to collecting, queue emptied.
    void resetForTest();
    int pendingCount() const;

    // Tests may build their own on another registry getter.
    using RegistryGetter = IEventRegistry* (*)();
    explicit SystemEventRegistryProxy(RegistryGetter registryGetter);
    SystemEventRegistryProxy(const SystemEventRegistryProxy&) = delete;
    SystemEventRegistryProxy& operator=(const SystemEventRegistryProxy&) = delete;

private:
    SystemEventRegistryProxyImpl* m_pImpl;
};

// Lets the registry be given a remote-dispatcher provider before the provider exists
// (the provider needs the registry). Not used before the target is assigned.
class RemoteEventDispatcherProviderProxy : public IRemoteEventDispatcherProvider {
public:
    IEventDispatcher* getProcessDispatcher(const AddressPtr& spAddress, const ProcessIdent& process) override;
    IEventDispatcher* getRegistryDispatcher(const AddressPtr& spAddress) override;
    ~RemoteEventDispatcherProviderProxy() override = default;

    void setTarget(const std::shared_ptr<IRemoteEventDispatcherProvider>& spTarget) { m_spTarget = spTarget; }

private:
    std::shared_ptr<IRemoteEventDispatcherProvider> m_spTarget;
};

} // namespace zeb::events::detail
