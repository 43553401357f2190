#include "Base/ZEBGeneral/Source/time/SystemTimeProvider.h"

#include <atomic>

#include "Base/ZEBBasic/Source/Singleton.h"
#include "Base/ZEBGeneral/Source/OsShell.h"

namespace zeb::time {

namespace {
SystemTimeProvider* s_instance = nullptr;
std::atomic<SystemTimeProvider::TimeBroadcaster> s_broadcaster{nullptr};
} // namespace

SystemTimeProvider& SystemTimeProvider::instance() {
    if (s_instance == nullptr) {
        SingletonLock lock;
        if (s_instance == nullptr) {
            s_instance = new SystemTimeProvider();
        }
    }
    return *s_instance;
}

void SystemTimeProvider::getTime(CalendarTime& out) {
    out.clear();
    zeb::hw::OsShell::instance().localTime(out);
}

void SystemTimeProvider::setTime(const CalendarTime& time) {
    if (TimeBroadcaster broadcaster = s_broadcaster.load()) {
        broadcaster(time);
    }
}

void SystemTimeProvider::setTimeBroadcaster(TimeBroadcaster broadcaster) {
    s_broadcaster = broadcaster;
}

} // namespace zeb::time
