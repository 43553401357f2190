#pragma once

struct CalendarTime;

// Atomic operations on 32-bit counters shared between threads (the only helpers here meant
// for shared data).
long atomicExchange(volatile long* target, long value);
long atomicIncrement(volatile long* target);
long atomicDecrement(volatile long* target);
long atomicRead(const volatile long* target);

// The platform's local-time conversion of platform seconds; milliseconds 0. A failing
// conversion reports an assertion and leaves the target unchanged.
void platformLocalTime(long seconds, CalendarTime& target);
// For none the current platform seconds; otherwise the local make-time conversion of year,
// month, day, hour, minute and second, daylight saving as the platform decides.
long platformMakeTime(const CalendarTime* time);
// The PC's local time with all eight fields, milliseconds included.
void getLocalCalendarTime(CalendarTime& target);
// True when the file was deleted.
bool platformDeleteFile(const char* path);
// The platform key code of a logical key of the operator console; indices above 27 give 0.
long platformKeyCode(unsigned index);
