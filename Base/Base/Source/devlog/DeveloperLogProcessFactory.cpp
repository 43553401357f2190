#include "Base/Base/Source/devlog/DeveloperLogProcessFactory.h"

#include <atomic>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/Singleton.h"

namespace zeb::devlog {

DeveloperLogProcessFactory& DeveloperLogProcessFactory::instance() {
    static std::atomic<DeveloperLogProcessFactory*> s_instance{nullptr};
    return createOnce(s_instance, [] { return new DeveloperLogProcessFactory(); });
}

void DeveloperLogProcessFactory::createDeveloperLogProcess(const std::vector<std::int32_t>& rowLimits) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_form = Form::Processes;
    m_rowLimits = rowLimits;
}

void DeveloperLogProcessFactory::createDeveloperLogProcess(std::int32_t count, std::int32_t limit) {
    createDeveloperLogProcess(std::vector<std::int32_t>(count > 0 ? count : 0, limit));
}

void DeveloperLogProcessFactory::createDeveloperLogService(const std::vector<std::int32_t>& rowLimits) {
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_serviceCreated) {
        ZEB_ASSERT_FORMAT("Developer log service already created");
        return;
    }
    m_serviceCreated = true;
    m_form = Form::Service;
    m_rowLimits = rowLimits;
}

void DeveloperLogProcessFactory::createDeveloperLogService(std::int32_t count, std::int32_t limit) {
    createDeveloperLogService(std::vector<std::int32_t>(count > 0 ? count : 0, limit));
}

DeveloperLogProcessFactory::Form DeveloperLogProcessFactory::form() const {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_form;
}

std::vector<std::int32_t> DeveloperLogProcessFactory::rowLimits() const {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_rowLimits;
}

void DeveloperLogProcessFactory::resetForTest() {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_form = Form::None;
    m_serviceCreated = false;
    m_rowLimits.clear();
}

} // namespace zeb::devlog
