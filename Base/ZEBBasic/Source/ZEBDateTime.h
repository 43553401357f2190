#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/ZEBObject.h"
#include "Base/ZEBBasic/Source/time/CalendarTime.h"

class ZEBString;
class ZEBText;

// A compact local date-time: whole days and milliseconds since 1984-01-01 00:00:00 local
// time. Packs into 6 bytes for data records, logs and mails.
class ZEBDateTime : public ZEBObject {
public:
    static constexpr int kPackedSize = 6;

    ZEBDateTime();
    ZEBDateTime(std::int32_t days, std::int32_t milliseconds);

    void set(std::int32_t days, std::int32_t milliseconds);
    // Seconds since the base; before the base (or unset) counts as day 0, millisecond 0. The
    // calendar time's milliseconds and day of week are not used.
    void set(const CalendarTime& time);
    void toCalendarTime(CalendarTime& time) const;

    // "YYYY-MM-DD hh:mm:ss"
    void text(ZEBString& out) const;
    // "YYYY-MM-DDThh:mm:ss"
    void isoText(ZEBString& out) const;
    // Reads the isoText form (fields split at '-', 'T' and ':'; missing fields are 0, fields
    // after the sixth are ignored). False, and nothing changed, when a field is no number.
    bool parse(const ZEBString& text);

    // 6 bytes little-endian: milliseconds in 28 bits, days in 16 (days beyond 65535 are cut).
    // A buffer shorter than 6 bytes reports an assertion and gives 0.
    int pack(unsigned char* buffer, int size, bool write) override;
    std::int32_t serialize(ZEBText& stream, bool write) override;

    std::int32_t days() const { return m_days; }
    std::int32_t milliseconds() const { return m_milliseconds; }
    std::int32_t base() const { return m_base; }

    bool operator==(const ZEBDateTime& other) const {
        return m_days == other.m_days && m_milliseconds == other.m_milliseconds;
    }

private:
    static std::int32_t computeBase();

    std::int32_t m_days = 0;
    std::int32_t m_milliseconds = 0;
    std::int32_t m_base = 0;
};
