#include "Base/ZEBGeneral/Source/time/PerformanceCounter.h"

#include <atomic>

#include "Base/ZEBBasic/Source/Singleton.h"
#include "Base/ZEBGeneral/Source/OsShell.h"

namespace zeb::time {

namespace {
std::atomic<PerformanceCounter*> s_instance{nullptr};
} // namespace

PerformanceCounter& PerformanceCounter::instance() {
    return createOnce(s_instance, [] { return new PerformanceCounter(); });
}

void PerformanceCounter::timeStamp(TimeStamp& out) {
    zeb::hw::OsShell::instance().timeStamp(out);
}

} // namespace zeb::time
