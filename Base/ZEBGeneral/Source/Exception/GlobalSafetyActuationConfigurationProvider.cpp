#include "Base/ZEBGeneral/Source/Exception/GlobalSafetyActuationConfigurationProvider.h"

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/Singleton.h"

namespace zeb::exception {

namespace {
GlobalSafetyActuationConfigurationProvider* s_provider = nullptr;
} // namespace

GlobalSafetyActuationConfigurationProvider& GlobalSafetyActuationConfigurationProvider::instance() {
    if (s_provider == nullptr) {
        SingletonLock lock;
        if (s_provider == nullptr) {
            s_provider = new GlobalSafetyActuationConfigurationProvider();
        }
    }
    return *s_provider;
}

const SafetyActuationConfiguration& GlobalSafetyActuationConfigurationProvider::getConfiguration() {
    if (m_configuration == nullptr) {
        SingletonLock lock;
        if (m_configuration == nullptr) {
            m_configuration = new SafetyActuationConfiguration(false, false);
        }
    }
    return *m_configuration;
}

void GlobalSafetyActuationConfigurationProvider::create(bool firstFlag, bool secondFlag) {
    SingletonLock lock;
    if (m_configuration != nullptr) {
        ZEB_ASSERT_FORMAT("Already created");
    }
    // The old configuration is not deleted: tasks and readers may still hold it.
    m_configuration = new SafetyActuationConfiguration(firstFlag, secondFlag);
}

void GlobalSafetyActuationConfigurationProvider::resetForTest() {
    // The old configuration may still be referenced by a reader; it is kept.
    m_configuration = nullptr;
    m_safetyProcess = ProcessIdent(-2, 0, -1);
}

} // namespace zeb::exception
