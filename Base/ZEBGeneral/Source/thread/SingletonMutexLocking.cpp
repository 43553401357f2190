#include "Base/ZEBGeneral/Source/thread/SingletonMutexLocking.h"

#include <mutex>

#include "Base/ZEBBasic/Source/Singleton.h"
#include "Base/ZEBBasic/Source/ZEBMutexBase.h"

namespace zeb::thread {

namespace {
// Never destroyed: timers and their threads live until the program ends.
std::recursive_mutex& fallbackMutex() {
    static auto* mutex = new std::recursive_mutex();
    return *mutex;
}
} // namespace

SingletonMutexLocking::Guard::Guard() {
    if (zeb::ZEBMutexBase* installed = getSingletonMutex(); installed != nullptr) {
        installed->lock();
        m_held = installed;
    } else {
        fallbackMutex().lock();
        m_held = nullptr;
    }
}

SingletonMutexLocking::Guard::~Guard() {
    if (m_held != nullptr) {
        m_held->unlock();
    } else {
        fallbackMutex().unlock();
    }
}

} // namespace zeb::thread
