#include "Base/ZEBGeneral/Source/time/SystemTimeProvider.h"

#include <atomic>

#include "Base/ZEBBasic/Source/Singleton.h"
#include "Base/ZEBGeneral/Source/OsShell.h"

namespace zeb::time {

namespace {
std::atomic<SystemTimeProvider*> s_instance{nullptr};
std::atomic<SystemTimeProvider::TimeBroadcaster> s_broadcaster{nullptr};
} // namespace

SystemTimeProvider& SystemTimeProvider::instance() {
    return createOnce(s_instance, [] { return new SystemTimeProvider(); });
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
