#include "Base/ZEBGeneral/Source/remotefile/RemoteFileHandlerProvider.h"

#include <atomic>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/Singleton.h"

namespace {
std::atomic<bool> g_handlerStarted{false};
}

RemoteFileHandlerProvider& RemoteFileHandlerProvider::instance() {
    static std::atomic<RemoteFileHandlerProvider*> s_instance{nullptr};
    return createOnce(s_instance, [] { return new RemoteFileHandlerProvider(); });
}

void RemoteFileHandlerProvider::startRemoteFileHandler(const ProcessIdent&) {
    if (g_handlerStarted.exchange(true)) {
        ZEB_ASSERT_FAILED();
    }
}

bool RemoteFileHandlerProvider::isHandlerStarted() {
    return g_handlerStarted.load();
}

bool RemoteFileHandlerProvider::getFileTimes(std::int32_t, const char*) const {
    return false;
}

bool RemoteFileHandlerProvider::setFileTimes(std::int32_t, const char*) const {
    return false;
}
