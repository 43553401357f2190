#pragma once

class ZEBString;
struct CalendarTime;

// Current local time as a number and as text. A derived provider may replace the clock
// behind now(); the date and full-time helpers read the PC clock directly.
class ZEBTimeProvider {
public:
    virtual ~ZEBTimeProvider() = default;

    // hour * 10000 + minute * 100 + second of the PC's local time.
    virtual long now();
    void nowParts(long& hour, long& minute, long& second);
    void nowText(ZEBString& out);
    // "hh:mm:ss"; a negative value gives "99:99:99".
    static void formatTime(long hhmmss, ZEBString& out);

    // year * 10000 + month * 100 + day.
    static long date();
    static void dateParts(long& year, long& month, long& day);
    static void dateText(ZEBString& out);
    // "YYYY-MM-DD"; a negative value gives "XXXX-XX-XX".
    static void formatDate(long yyyymmdd, ZEBString& out);
    static void localTimeFields(long& year, long& month, long& day, long& hour, long& minute, long& second);
    // "YYYY-MM-DD hh:mm:ss"
    static void localTimeText(ZEBString& out);
    // "YYYY-MM-DD_hhmmss", for file names.
    static void localTimeFileText(ZEBString& out);
    // Day of week and milliseconds 0.
    static void localCalendarTime(CalendarTime& out);
};
