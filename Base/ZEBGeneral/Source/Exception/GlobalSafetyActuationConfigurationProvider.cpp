#include "Base/ZEBGeneral/Source/Exception/GlobalSafetyActuationConfigurationProvider.h"

#include <atomic>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/Singleton.h"

namespace zeb::exception {

namespace {
std::atomic<GlobalSafetyActuationConfigurationProvider*> s_provider{nullptr};
} // namespace

GlobalSafetyActuationConfigurationProvider& GlobalSafetyActuationConfigurationProvider::instance() {
    return createOnce(s_provider, [] { return new GlobalSafetyActuationConfigurationProvider(); });
}

const SafetyActuationConfiguration& GlobalSafetyActuationConfigurationProvider::getConfiguration() {
    return createOnce(m_configuration, [] { return new SafetyActuationConfiguration(false, false); });
}

void GlobalSafetyActuationConfigurationProvider::create(bool firstFlag, bool secondFlag) {
    SingletonLock lock;
    if (m_configuration.load() != nullptr) {
        ZEB_ASSERT_FORMAT("Already created");
    }
    // The old configuration is not deleted: tasks and readers may still hold it.
    m_configuration.store(new SafetyActuationConfiguration(firstFlag, secondFlag));
}

void GlobalSafetyActuationConfigurationProvider::resetForTest() {
    // The old configuration may still be referenced by a reader; it is kept.
    m_configuration.store(nullptr);
    m_safetyProcess = ProcessIdent(-2, 0, -1);
}

} // namespace zeb::exception
