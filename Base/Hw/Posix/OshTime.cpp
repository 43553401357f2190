// The OS shell's time stamps.

#include <time.h>

#include <cstdint>
#include <mutex>

#include "Base/Hw/Posix/OsShell.h"
#include "Base/ZEBBasic/Source/time/TimeStamp.h"

namespace {

// The counter runs in nanoseconds.
constexpr std::uint32_t kTicksPerSecond = 1000000000u;

std::uint64_t counterNow() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * kTicksPerSecond + static_cast<std::uint64_t>(ts.tv_nsec);
}

struct TimeBase {
    std::uint64_t counter;
    std::int32_t calendarSeconds;
};

const TimeBase& timeBase() {
    static const TimeBase base{counterNow(), static_cast<std::int32_t>(::time(nullptr))};
    return base;
}

} // namespace

void oshTimeStamp(zeb::time::TimeStamp& out) {
    const TimeBase& base = timeBase();
    out = zeb::time::TimeStamp(counterNow() - base.counter, kTicksPerSecond, base.calendarSeconds);
}
