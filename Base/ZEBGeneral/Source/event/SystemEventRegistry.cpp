#include "Base/ZEBGeneral/Source/event/SystemEventRegistry.h"

#include <atomic>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/Singleton.h"
#include "Base/ZEBGeneral/Source/event/detail/SystemEventRegistryProxy.h"

namespace zeb::events {

namespace {
std::shared_ptr<IEventRegistryFactory>* s_factory = nullptr;
std::atomic<std::shared_ptr<IEventRegistry>*> s_registry{nullptr};
} // namespace

void SystemEventRegistry::initialize(const std::shared_ptr<IEventRegistryFactory>& spFactory) {
    zeb::assert::assertNotNull(spFactory.get(), "spFactory", __FILE__, __LINE__);
    SingletonLock lock;
    if (s_factory != nullptr) {
        ZEB_THROW(zeb::exception::IllegalStateException, "Already initialized");
    }
    s_factory = new std::shared_ptr<IEventRegistryFactory>(spFactory);
}

IEventRegistry* SystemEventRegistry::instance() {
    std::shared_ptr<IEventRegistry>* spRegistry = s_registry.load(std::memory_order_acquire);
    if (spRegistry == nullptr) {
        SingletonLock lock;
        spRegistry = s_registry.load(std::memory_order_relaxed);
        if (spRegistry == nullptr) {
            if (s_factory == nullptr) {
                ZEB_THROW(zeb::exception::IllegalStateException, "Not initialized");
            }
            spRegistry = new std::shared_ptr<IEventRegistry>((*s_factory)->create());
            // Published before the proxy replays its queued calls: they come back through here.
            s_registry.store(spRegistry, std::memory_order_release);
            detail::SystemEventRegistryProxy::instance().setRegistry(*spRegistry);
        }
    }
    return spRegistry->get();
}

void SystemEventRegistry::resetForTest() {
    SingletonLock lock;
    s_factory = nullptr;
    s_registry = nullptr;
    detail::SystemEventRegistryProxy::instance().resetForTest();
}

} // namespace zeb::events
