#include "Base/Base/Source/assertlog/AssertLogProcessFactory.h"

#include <atomic>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/Singleton.h"

namespace zeb::assertlog {

AssertLogProcessFactory& AssertLogProcessFactory::instance() {
    static std::atomic<AssertLogProcessFactory*> s_instance{nullptr};
    return createOnce(s_instance, [] { return new AssertLogProcessFactory(); });
}

void AssertLogProcessFactory::startProcess() {
    start(Form::Process);
}

void AssertLogProcessFactory::startService() {
    start(Form::Service);
}

void AssertLogProcessFactory::start(Form form) {
    Form expected = Form::None;
    if (!m_form.compare_exchange_strong(expected, form)) {
        ZEB_ASSERT_FAILED();
    }
}

} // namespace zeb::assertlog
