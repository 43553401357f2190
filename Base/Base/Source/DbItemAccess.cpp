#include "Base/Base/Source/DbItemAccess.h"

#include <atomic>

namespace {
std::atomic<IDbItemAccess*> g_access{nullptr};
}

IDbItemAccess* installedDbItemAccess() {
    return g_access.load();
}

void installDbItemAccess(IDbItemAccess* access) {
    g_access.store(access);
}
