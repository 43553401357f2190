#include "Base/ZEBGeneral/Source/CanOpen/SDOSingleModuleMutexProvider.h"

#include <atomic>

#include "Base/ZEBBasic/Source/Singleton.h"

namespace zeb::can_open {

SDOSingleModuleMutexProvider& SDOSingleModuleMutexProvider::instance() {
    static std::atomic<SDOSingleModuleMutexProvider*> s_instance{nullptr};
    return createOnce(s_instance, [] { return new SDOSingleModuleMutexProvider(); });
}

zeb::ZEBMutexBase& SDOSingleModuleMutexProvider::mutexFor(const SDOMutexKey&) {
    return m_lock;
}

} // namespace zeb::can_open
