#include "Base/Base/Source/autolog/AutoLogServiceFactory.h"

#include <atomic>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/Singleton.h"

namespace zeb::autolog {

AutoLogServiceFactory& AutoLogServiceFactory::instance() {
    static std::atomic<AutoLogServiceFactory*> s_instance{nullptr};
    return createOnce(s_instance, [] { return new AutoLogServiceFactory(); });
}

int AutoLogServiceFactory::create(IMailDataExtract* extract) {
    if (m_created.exchange(true)) {
        ZEB_ASSERT_FORMAT("Auto log service already created");
        return 0;
    }
    m_extract.store(extract);
    return 0;
}

void AutoLogServiceFactory::resetForTest() {
    m_created.store(false);
    m_extract.store(nullptr);
}

} // namespace zeb::autolog
