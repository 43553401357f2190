#include "Base/ZEBGeneral/Source/event/SystemEventRegistry.h"

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/Singleton.h"
#include "Base/ZEBGeneral/Source/event/detail/SystemEventRegistryProxy.h"

namespace zeb::events {

namespace {
std::shared_ptr<IEventRegistryFactory>* s_factory = nullptr;
std::shared_ptr<IEventRegistry>* s_registry = nullptr;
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
    if (s_registry == nullptr) {
        SingletonLock lock;
        if (s_registry == nullptr) {
            if (s_factory == nullptr) {
                ZEB_THROW(zeb::exception::IllegalStateException, "Not initialized");
            }
            auto* spRegistry = new std::shared_ptr<IEventRegistry>((*s_factory)->create());
            s_registry = spRegistry;
            detail::SystemEventRegistryProxy::instance().setRegistry(*spRegistry);
        }
    }
    return s_registry->get();
}

void SystemEventRegistry::resetForTest() {
    SingletonLock lock;
    s_factory = nullptr;
    s_registry = nullptr;
    detail::SystemEventRegistryProxy::instance().resetForTest();
}

} // namespace zeb::events
