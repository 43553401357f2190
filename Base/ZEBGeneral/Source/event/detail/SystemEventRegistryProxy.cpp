#include "Base/ZEBGeneral/Source/event/detail/SystemEventRegistryProxy.h"

#include <atomic>
#include <deque>
#include <functional>

#include "Base/ZEBBasic/Source/Singleton.h"
#include "Base/ZEBGeneral/Source/event/SystemEventRegistry.h"

namespace zeb::events::detail {

class SystemEventRegistryProxyImpl : public IEventRegistry {
public:
    using Call = std::function<void(IEventRegistry*)>;

    explicit SystemEventRegistryProxyImpl(SystemEventRegistryProxy::RegistryGetter getter)
        : m_getter(getter) {}
    SystemEventRegistryProxyImpl(const SystemEventRegistryProxyImpl&) = delete;
    SystemEventRegistryProxyImpl& operator=(const SystemEventRegistryProxyImpl&) = delete;

    // Queued calls that were never replayed are dropped unrun.
    ~SystemEventRegistryProxyImpl() override = default;

    void subscribe(const IEventSubscription* pSubscription, IEventDispatcher* pDispatcher) override {
        queueOrCall([=](IEventRegistry* r) { r->subscribe(pSubscription, pDispatcher); });
    }
    void subscribeAllModules(const IRemoteEventSubscription* pSubscription,
                             IEventDispatcher* pDispatcher) override {
        queueOrCall([=](IEventRegistry* r) { r->subscribeAllModules(pSubscription, pDispatcher); });
    }
    void unsubscribe(const IEventSubscription* pSubscription) override {
        queueOrCall([=](IEventRegistry* r) { r->unsubscribe(pSubscription); });
    }
    void addRepublishFilter(IRepublishFilter* pFilter) override {
        queueOrCall([=](IEventRegistry* r) { r->addRepublishFilter(pFilter); });
    }

    IEventDispatcher* getProcessDispatcher(const ProcessIdent& process) override {
        return m_getter()->getProcessDispatcher(process);
    }
    IEventDispatcher* getAddressDispatcher(const AddressPtr& spAddress) override {
        return m_getter()->getAddressDispatcher(spAddress);
    }
    IEventDispatcher* getNodeDispatcher(std::int32_t node) override {
        return m_getter()->getNodeDispatcher(node);
    }
    IEventDispatcher* getOwnDispatcher() override { return m_getter()->getOwnDispatcher(); }
    IEventDispatcher* getDistributedDispatcher() override { return m_getter()->getDistributedDispatcher(); }

    void setRegistry(const std::shared_ptr<IEventRegistry>& spRegistry) {
        // The caller holds the lock already while it creates the registry; it is recursive.
        SingletonLock lock;
        m_spRegistry = spRegistry;
        while (!m_pending.empty()) {
            // Removed only after it ran: a replay that throws leaves the rest for later.
            m_pending.front()(spRegistry.get());
            m_pending.pop_front();
        }
    }

    void reset() {
        SingletonLock lock;
        m_spRegistry.reset();
        m_pending.clear();
    }

    int pendingCount() const { return static_cast<int>(m_pending.size()); }

private:
    void queueOrCall(Call call) {
        SingletonLock lock;
        if (m_spRegistry) {
            call(m_getter());
        } else {
            m_pending.push_back(std::move(call));
        }
    }

    SystemEventRegistryProxy::RegistryGetter m_getter;
    std::shared_ptr<IEventRegistry> m_spRegistry;
    std::deque<Call> m_pending;
};

namespace {
std::atomic<SystemEventRegistryProxy*> s_proxy{nullptr};
} // namespace

SystemEventRegistryProxy& SystemEventRegistryProxy::instance() {
    return createOnce(s_proxy, [] { return new SystemEventRegistryProxy(&SystemEventRegistry::instance); });
}

SystemEventRegistryProxy::SystemEventRegistryProxy(RegistryGetter registryGetter)
    : m_pImpl(new SystemEventRegistryProxyImpl(registryGetter)) {}

SystemEventRegistryProxy::~SystemEventRegistryProxy() {
    delete m_pImpl;
}

void SystemEventRegistryProxy::subscribe(const IEventSubscription* pSubscription,
                                         IEventDispatcher* pDispatcher) {
    m_pImpl->subscribe(pSubscription, pDispatcher);
}

void SystemEventRegistryProxy::subscribeAllModules(const IRemoteEventSubscription* pSubscription,
                                                   IEventDispatcher* pDispatcher) {
    m_pImpl->subscribeAllModules(pSubscription, pDispatcher);
}

void SystemEventRegistryProxy::unsubscribe(const IEventSubscription* pSubscription) {
    m_pImpl->unsubscribe(pSubscription);
}

IEventDispatcher* SystemEventRegistryProxy::getProcessDispatcher(const ProcessIdent& process) {
    return m_pImpl->getProcessDispatcher(process);
}

IEventDispatcher* SystemEventRegistryProxy::getAddressDispatcher(const AddressPtr& spAddress) {
    return m_pImpl->getAddressDispatcher(spAddress);
}

IEventDispatcher* SystemEventRegistryProxy::getNodeDispatcher(std::int32_t node) {
    return m_pImpl->getNodeDispatcher(node);
}

IEventDispatcher* SystemEventRegistryProxy::getOwnDispatcher() {
    return m_pImpl->getOwnDispatcher();
}

IEventDispatcher* SystemEventRegistryProxy::getDistributedDispatcher() {
    return m_pImpl->getDistributedDispatcher();
}

void SystemEventRegistryProxy::addRepublishFilter(IRepublishFilter* pFilter) {
    m_pImpl->addRepublishFilter(pFilter);
}

void SystemEventRegistryProxy::setRegistry(const std::shared_ptr<IEventRegistry>& spRegistry) {
    m_pImpl->setRegistry(spRegistry);
}

void SystemEventRegistryProxy::resetForTest() {
    m_pImpl->reset();
}

int SystemEventRegistryProxy::pendingCount() const {
    return m_pImpl->pendingCount();
}

IEventDispatcher* RemoteEventDispatcherProviderProxy::getProcessDispatcher(const AddressPtr& spAddress,
                                                                           const ProcessIdent& process) {
    return m_spTarget->getProcessDispatcher(spAddress, process);
}

IEventDispatcher* RemoteEventDispatcherProviderProxy::getRegistryDispatcher(const AddressPtr& spAddress) {
    return m_spTarget->getRegistryDispatcher(spAddress);
}

} // namespace zeb::events::detail
