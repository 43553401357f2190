#include "Base/ZEBBasic/Source/GlobalModuleInfo.h"

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/Singleton.h"

namespace zeb {

namespace {
std::atomic<GlobalModuleInfo*> s_instance{nullptr};
}

GlobalModuleInfo& GlobalModuleInfo::instance() {
    return createOnce(s_instance, [] { return new GlobalModuleInfo(); });
}

IModuleInfo& GlobalModuleInfo::moduleInfo() {
    IModuleInfo* installed = m_installed.load();
    return installed != nullptr ? *installed : m_default;
}

bool GlobalModuleInfo::install(IModuleInfo* info) {
    IModuleInfo* expected = nullptr;
    if (info == nullptr || !m_installed.compare_exchange_strong(expected, info)) {
        ZEB_ASSERT_FAILED();
        return false;
    }
    return true;
}

void GlobalModuleInfo::uninstall(IModuleInfo* info) {
    IModuleInfo* expected = info;
    m_installed.compare_exchange_strong(expected, nullptr);
}

} // namespace zeb
