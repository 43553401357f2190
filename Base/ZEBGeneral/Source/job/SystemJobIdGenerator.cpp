#include "Base/ZEBGeneral/Source/job/SystemJobIdGenerator.h"

#include "Base/ZEBBasic/Source/Singleton.h"

namespace zeb::job {

namespace {
std::atomic<SystemJobIdGenerator*> s_pInstance{nullptr};
}

SystemJobIdGenerator& SystemJobIdGenerator::instance() {
    SystemJobIdGenerator* p = s_pInstance.load(std::memory_order_acquire);
    if (p == nullptr) {
        SingletonLock lock;
        p = s_pInstance.load(std::memory_order_relaxed);
        if (p == nullptr) {
            p = new SystemJobIdGenerator();
            s_pInstance.store(p, std::memory_order_release);
        }
    }
    return *p;
}

} // namespace zeb::job
