#include "Base/ZEBBasic/Source/ZEBPoolMutex.h"

#include <atomic>

#include "Base/ZEBBasic/Source/AssertHandler.h"

namespace {
std::atomic<zeb::ZEBMutexBase*> s_poolMutex{nullptr};
}

void installPoolMutex(zeb::ZEBMutexBase* mutex) {
    if (s_poolMutex.load() != nullptr) {
        ZEB_ASSERT_FAILED();
    }
    if (mutex == nullptr) {
        ZEB_ASSERT_FAILED();
    }
    s_poolMutex.store(mutex);
}

void poolLock() {
    if (zeb::ZEBMutexBase* m = s_poolMutex.load()) {
        m->lock();
    }
}

void poolUnlock() {
    if (zeb::ZEBMutexBase* m = s_poolMutex.load()) {
        m->unlock();
    }
}
