#include "Base/ZEBGeneral/Source/log/SingletonLogService.h"

#include <atomic>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/Singleton.h"

namespace {
std::atomic<std::int32_t> g_groupItem{-1};
std::atomic<std::int32_t> g_fileItem{-1};
} // namespace

SingletonLogService& SingletonLogService::instance() {
    static std::atomic<SingletonLogService*> s_instance{nullptr};
    return createOnce(s_instance, [] { return new SingletonLogService(); });
}

void SingletonLogService::start(const ProcessIdent& serviceProcess) {
    if (m_started.load()) {
        ZEB_ASSERT_FAILED();
        return;
    }
    m_process = serviceProcess;
    m_started.store(true);
}

void setSystemLogGroupItems(std::int32_t groupItem, std::int32_t fileItem) {
    g_groupItem.store(groupItem);
    g_fileItem.store(fileItem);
}

std::int32_t systemLogGroupItem() {
    return g_groupItem.load();
}

std::int32_t systemLogFileItem() {
    return g_fileItem.load();
}
