#include "Base/ZEBGeneral/Source/time/PerformanceCounter.h"

#include "Base/ZEBBasic/Source/Singleton.h"
#include "Base/ZEBGeneral/Source/OsShell.h"

namespace zeb::time {

namespace {
PerformanceCounter* s_instance = nullptr;
} // namespace

PerformanceCounter& PerformanceCounter::instance() {
    if (s_instance == nullptr) {
        SingletonLock lock;
        if (s_instance == nullptr) {
            s_instance = new PerformanceCounter();
        }
    }
    return *s_instance;
}

void PerformanceCounter::timeStamp(TimeStamp& out) {
    zeb::hw::OsShell::instance().timeStamp(out);
}

} // namespace zeb::time
