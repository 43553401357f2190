#include "Base/ZEBBasic/Source/Singleton.h"

#include <atomic>

#include "Base/ZEBBasic/Source/AssertHandler.h"

namespace {
std::atomic<zeb::ZEBMutexBase*> s_singletonMutex{nullptr};
}

void setSingletonMutex(zeb::ZEBMutexBase* mutex) {
    if (mutex == nullptr) {
        // Dropping the lock while a thread may hold it would leave that thread's unlock
        // without effect; keep the installed one.
        ZEB_ASSERT_FAILED();
        return;
    }
    if (s_singletonMutex.load() != nullptr) {
        ZEB_ASSERT_FAILED();
    }
    s_singletonMutex.store(mutex);
}

zeb::ZEBMutexBase* getSingletonMutex() {
    return s_singletonMutex.load();
}

void lockSingletonMutex() {
    zeb::ZEBMutexBase* mutex = s_singletonMutex.load();
    if (mutex != nullptr) {
        mutex->lock();
    }
}

void unlockSingletonMutex() {
    zeb::ZEBMutexBase* mutex = s_singletonMutex.load();
    if (mutex != nullptr) {
        mutex->unlock();
    }
}
