#include "Base/ZEBBasic/Source/time/CalendarTime.h"

#include "Base/ZEBBasic/Source/ZEBPlatformSpecific.h"

void CalendarTime::clear() {
    *this = CalendarTime();
}

long CalendarTime::toSeconds() const {
    if (year == 0) {
        return 0;
    }
    return platformMakeTime(this);
}

void CalendarTime::fromSeconds(long seconds) {
    if (seconds == 0) {
        year = 0;
        return;
    }
    platformLocalTime(seconds, *this);
}
