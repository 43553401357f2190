#include "Base/ZEBBasic/Source/Singleton.h"

#include <atomic>

#include "Base/ZEBBasic/Source/AssertHandler.h"

namespace {
std::atomic<zeb::ZEBMutexBase*> s_singletonMutex{nullptr};
}

void setSingletonMutex(zeb::ZEBMutexBase* mutex) {
  if (mutex == nullptr) {
    ZEB_ASSERT_FAILED();
  } else if (s_singletonMutex.load() != nullptr) {
    ZEB_ASSERT_FAILED();
  }
  s_singletonMutex.store(mutex);
}

zeb::ZEBMutexBase* getSingletonMutex() { return s_singletonMutex.load(); }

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
