#pragma once

#include <cstdint>

// Broken-down local time, the form the PC clock delivers and texts are made from. A year of 0
// marks an unset calendar time.
struct CalendarTime {
    std::uint16_t year = 0;      // full year, e.g. 2009
    std::uint16_t month = 0;     // 1-12
    std::uint16_t dayOfWeek = 0; // 0 = Sunday
    std::uint16_t day = 0;       // 1-31
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t milliseconds = 0;

    void clear();
    bool isNull() const { return year == 0; }
    // Platform seconds of the local time (daylight saving as the platform decides); 0 when unset.
    // Day of week and milliseconds are ignored.
    long toSeconds() const;
    // 0 sets only the year to 0; otherwise all fields from the local-time conversion.
    void fromSeconds(long seconds);
};
