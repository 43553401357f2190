#include "Base/ZEBBasic/Source/ZEBPlatformSpecific.h"

#include <ctime>
#include <unistd.h>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/time/CalendarTime.h"

long atomicExchange(volatile long* target, long value) {
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}
long atomicIncrement(volatile long* target) {
    return __atomic_add_fetch(target, 1, __ATOMIC_SEQ_CST);
}
long atomicDecrement(volatile long* target) {
    return __atomic_sub_fetch(target, 1, __ATOMIC_SEQ_CST);
}
long atomicRead(const volatile long* target) {
    return __atomic_load_n(target, __ATOMIC_SEQ_CST);
}

namespace {

void fillFromTm(const std::tm& tm, CalendarTime& target) {
    target.year = static_cast<std::uint16_t>(tm.tm_year + 1900);
    target.month = static_cast<std::uint16_t>(tm.tm_mon + 1);
    target.dayOfWeek = static_cast<std::uint16_t>(tm.tm_wday);
    target.day = static_cast<std::uint16_t>(tm.tm_mday);
    target.hour = static_cast<std::uint16_t>(tm.tm_hour);
    target.minute = static_cast<std::uint16_t>(tm.tm_min);
    target.second = static_cast<std::uint16_t>(tm.tm_sec);
}

} // namespace

void platformLocalTime(long seconds, CalendarTime& target) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) {
        ZEB_ASSERT_FAILED();
        return;
    }
    fillFromTm(tm, target);
    target.milliseconds = 0;
}

long platformMakeTime(const CalendarTime* time) {
    if (time == nullptr) {
        return static_cast<long>(std::time(nullptr));
    }
    std::tm tm{};
    tm.tm_year = time->year - 1900;
    tm.tm_mon = time->month - 1;
    tm.tm_mday = time->day;
    tm.tm_hour = time->hour;
    tm.tm_min = time->minute;
    tm.tm_sec = time->second;
    tm.tm_isdst = -1;
    return static_cast<long>(std::mktime(&tm));
}

void getLocalCalendarTime(CalendarTime& target) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm tm{};
    if (localtime_r(&now.tv_sec, &tm) == nullptr) {
        ZEB_ASSERT_FAILED();
        return;
    }
    fillFromTm(tm, target);
    target.milliseconds = static_cast<std::uint16_t>(now.tv_nsec / 1000000);
}

bool platformDeleteFile(const char* path) {
    return path != nullptr && ::unlink(path) == 0;
}

long platformKeyCode(unsigned index) {
    // backspace, enter, escape, up, down, left, right, home, end, insert, delete, page up,
    // page down, F1-F12, caps lock and two unassigned codes.
    static constexpr long kCodes[] = {8,   13,  27,  38,  40,  37,  39,  36,  35,  45,  46,  33, 34,  112,
                                      113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 20, 151, 152};
    return index < sizeof kCodes / sizeof kCodes[0] ? kCodes[index] : 0;
}
