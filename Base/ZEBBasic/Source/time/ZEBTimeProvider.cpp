#include "Base/ZEBBasic/Source/time/ZEBTimeProvider.h"

#include "Base/ZEBBasic/Source/ZEBPlatformSpecific.h"
#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBBasic/Source/time/CalendarTime.h"

long ZEBTimeProvider::now() {
    CalendarTime t;
    getLocalCalendarTime(t);
    return t.hour * 10000L + t.minute * 100L + t.second;
}

void ZEBTimeProvider::nowParts(long& hour, long& minute, long& second) {
    const long value = now();
    hour = value / 10000;
    minute = (value % 10000) / 100;
    second = value % 100;
}

void ZEBTimeProvider::nowText(ZEBString& out) {
    formatTime(now(), out);
}

void ZEBTimeProvider::formatTime(long hhmmss, ZEBString& out) {
    if (hhmmss < 0) {
        out = "99:99:99";
        return;
    }
    out.format("%02ld:%02ld:%02ld", hhmmss / 10000, (hhmmss % 10000) / 100, hhmmss % 100);
}

long ZEBTimeProvider::date() {
    CalendarTime t;
    getLocalCalendarTime(t);
    return t.year * 10000L + t.month * 100L + t.day;
}

void ZEBTimeProvider::dateParts(long& year, long& month, long& day) {
    const long value = date();
    year = value / 10000;
    month = (value % 10000) / 100;
    day = value % 100;
}

void ZEBTimeProvider::dateText(ZEBString& out) {
    formatDate(date(), out);
}

void ZEBTimeProvider::formatDate(long yyyymmdd, ZEBString& out) {
    if (yyyymmdd < 0) {
        out = "XXXX-XX-XX";
        return;
    }
    out.format("%04ld-%02ld-%02ld", yyyymmdd / 10000, (yyyymmdd % 10000) / 100, yyyymmdd % 100);
}

void ZEBTimeProvider::localTimeFields(long& year, long& month, long& day, long& hour, long& minute,
                                      long& second) {
    CalendarTime t;
    getLocalCalendarTime(t);
    year = t.year;
    month = t.month;
    day = t.day;
    hour = t.hour;
    minute = t.minute;
    second = t.second;
}

void ZEBTimeProvider::localTimeText(ZEBString& out) {
    CalendarTime t;
    getLocalCalendarTime(t);
    out.format("%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

void ZEBTimeProvider::localTimeFileText(ZEBString& out) {
    CalendarTime t;
    getLocalCalendarTime(t);
    out.format("%04d-%02d-%02d_%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

void ZEBTimeProvider::localCalendarTime(CalendarTime& out) {
    getLocalCalendarTime(out);
    out.dayOfWeek = 0;
    out.milliseconds = 0;
}
