#include "Base/ZEBGeneral/Source/event/SystemEventDispatcherProxyFactory.h"

#include <atomic>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/Singleton.h"
#include "Base/ZEBGeneral/Source/event/EventDispatcherProxyFactory.h"
#include "Base/ZEBGeneral/Source/kvtnet/node/LocalKvtNode.h"

namespace zeb::events::detail {

namespace {

using RealFactory = EventDispatcherProxyFactory<RemoteEventDispatcherProxy, LocalEventDispatcherProxy>;

std::atomic<bool> g_initialized{false};
std::atomic<IEventDispatcherProxyFactory*> g_current{nullptr};
std::atomic<SystemEventDispatcherProxyFactory*> g_instance{nullptr};

void createRealFactory() {
    if (!g_initialized.load()) {
        ZEB_THROW(zeb::exception::IllegalStateException, "Not initialized yet");
    }
    // Lives until the end of the program: proxies and registries keep pointers to it.
    g_current.store(new RealFactory(zeb::kvtnet::node::localKvtNode()->getGuid(), 0));
}

// Current until the real factory exists; the first operation after init creates it.
class StandinFactory : public IEventDispatcherProxyFactory {
public:
    std::shared_ptr<IEventDispatcher> createProxy(IEventDispatcher* pDispatcher) override {
        return getFactory().createProxy(pDispatcher);
    }
    std::shared_ptr<IEventDispatcher>
    createRemoteProxy(const zeb::kvtnet::service::AddressPtr& spAddress) override {
        return getFactory().createRemoteProxy(spAddress);
    }
    IEventDispatcher* getDispatcher(std::int32_t id) override { return getFactory().getDispatcher(id); }
    void setDefaultDispatcher(IEventDispatcher* pDispatcher) override {
        getFactory().setDefaultDispatcher(pDispatcher);
    }

private:
    IEventDispatcherProxyFactory& getFactory() {
        SingletonLock lock;
        if (g_current.load() == this) {
            createRealFactory();
        }
        return *g_current.load();
    }
};

StandinFactory& placeholder() {
    static StandinFactory s_placeholder;
    return s_placeholder;
}

IEventDispatcherProxyFactory& current() {
    return *g_current.load(std::memory_order_acquire);
}

} // namespace

SystemEventDispatcherProxyFactory& SystemEventDispatcherProxyFactory::instance() {
    SystemEventDispatcherProxyFactory* p = g_instance.load(std::memory_order_acquire);
    if (p == nullptr) {
        SingletonLock lock;
        p = g_instance.load(std::memory_order_relaxed);
        if (p == nullptr) {
            if (g_initialized.load()) {
                createRealFactory();
            } else {
                g_current.store(&placeholder());
            }
            p = new SystemEventDispatcherProxyFactory();
            g_instance.store(p, std::memory_order_release);
        }
    }
    return *p;
}

void SystemEventDispatcherProxyFactory::init(IEventDispatcher* pDistributedDispatcher,
                                             zeb::kvtnet::node::IKvtNodeManager* pKvtNodeManager) {
    SingletonLock lock;
    if (g_initialized.load()) {
        ZEB_THROW(zeb::exception::IllegalStateException, "Already initialized");
    }
    zeb::assert::assertNotNull(pDistributedDispatcher, "pDistributedDispatcher", __FILE__, __LINE__);
    zeb::assert::assertNotNull(pKvtNodeManager, "pKvtNodeManager", __FILE__, __LINE__);
    RemoteEventDispatcherProxy::setup(pDistributedDispatcher);
    LocalEventDispatcherProxy::setup(pDistributedDispatcher, pKvtNodeManager);
    g_initialized.store(true);
}

bool SystemEventDispatcherProxyFactory::isInitialized() {
    return g_initialized.load();
}

std::shared_ptr<IEventDispatcher>
SystemEventDispatcherProxyFactory::createProxy(IEventDispatcher* pDispatcher) {
    return current().createProxy(pDispatcher);
}

std::shared_ptr<IEventDispatcher>
SystemEventDispatcherProxyFactory::createRemoteProxy(const zeb::kvtnet::service::AddressPtr& spAddress) {
    return current().createRemoteProxy(spAddress);
}

IEventDispatcher* SystemEventDispatcherProxyFactory::getDispatcher(std::int32_t id) {
    return current().getDispatcher(id);
}

void SystemEventDispatcherProxyFactory::setDefaultDispatcher(IEventDispatcher* pDispatcher) {
    current().setDefaultDispatcher(pDispatcher);
}

void SystemEventDispatcherProxyFactory::resetForTest() {
    SingletonLock lock;
    g_initialized.store(false);
    if (g_instance.load() != nullptr) {
        g_current.store(&placeholder());
    }
    RemoteEventDispatcherProxy::resetSettingsForTest();
    LocalEventDispatcherProxy::resetSettingsForTest();
}

} // namespace zeb::events::detail
