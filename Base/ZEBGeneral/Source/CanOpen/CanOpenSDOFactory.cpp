#include "Base/ZEBGeneral/Source/CanOpen/CanOpenSDOFactory.h"

#include <atomic>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/Singleton.h"

namespace zeb::can_open {

CanOpenSDOFactory& CanOpenSDOFactory::instance() {
    static std::atomic<CanOpenSDOFactory*> s_instance{nullptr};
    return createOnce(s_instance, [] { return new CanOpenSDOFactory(); });
}

void CanOpenSDOFactory::installMutexProvider(ISDOMutexProvider& provider) {
    ISDOMutexProvider* expected = nullptr;
    // Transfers already under way hold locks of the first provider: it must stay.
    if (!m_provider.compare_exchange_strong(expected, &provider)) {
        ZEB_THROW(zeb::exception::IllegalStateException, "The SDO Mutex Provider is already defined");
    }
}

void CanOpenSDOFactory::createServerTask(int channel) {
    if (channel < 0 || channel >= kServerChannels) {
        ZEB_ASSERT_VALUE(channel);
        return;
    }
    m_serverRequested.store(true);
}

void CanOpenSDOFactory::createClientProcess() {
    m_clientRequested.store(true);
}

void CanOpenSDOFactory::resetForTest() {
    m_provider.store(nullptr);
    m_serverRequested.store(false);
    m_clientRequested.store(false);
    m_clientDictionary.clear();
}

} // namespace zeb::can_open
