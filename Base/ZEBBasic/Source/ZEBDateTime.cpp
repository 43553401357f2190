#include "Base/ZEBBasic/Source/ZEBDateTime.h"

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBBasic/Source/ZEBText.h"
#include "Base/ZEBBasic/Source/ZEBTokenizer.h"

namespace {
constexpr long kSecondsPerDay = 86400;
}

// The base follows the time zone in force at construction.
std::int32_t ZEBDateTime::computeBase() {
    CalendarTime base;
    base.year = 1984;
    base.month = 1;
    base.day = 1;
    return static_cast<std::int32_t>(base.toSeconds());
}

ZEBDateTime::ZEBDateTime() : m_base(computeBase()) {}

ZEBDateTime::ZEBDateTime(std::int32_t days, std::int32_t milliseconds)
    : m_days(days), m_milliseconds(milliseconds), m_base(computeBase()) {}

void ZEBDateTime::set(std::int32_t days, std::int32_t milliseconds) {
    m_days = days;
    m_milliseconds = milliseconds;
}

void ZEBDateTime::set(const CalendarTime& time) {
    long seconds = time.toSeconds() - m_base;
    if (seconds < 0) {
        seconds = 0;
    }
    m_days = static_cast<std::int32_t>(seconds / kSecondsPerDay);
    m_milliseconds = static_cast<std::int32_t>((seconds % kSecondsPerDay) * 1000);
}

void ZEBDateTime::toCalendarTime(CalendarTime& time) const {
    time.clear();
    time.fromSeconds(static_cast<long>(m_days) * kSecondsPerDay + m_milliseconds / 1000 + m_base);
}

void ZEBDateTime::text(ZEBString& out) const {
    CalendarTime t;
    toCalendarTime(t);
    out.format("%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

void ZEBDateTime::isoText(ZEBString& out) const {
    CalendarTime t;
    toCalendarTime(t);
    out.format("%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

bool ZEBDateTime::parse(const ZEBString& text) {
    ZEBTokenizer tokenizer(text.text(), "-T:", 0);
    int fields[6] = {0, 0, 0, 0, 0, 0};
    ZEBString token;
    for (int i = 0; i < 6 && tokenizer.next(token); ++i) {
        if (!token.toInt(fields[i], 10)) {
            return false;
        }
    }
    CalendarTime time;
    time.year = static_cast<std::uint16_t>(fields[0]);
    time.month = static_cast<std::uint16_t>(fields[1]);
    time.day = static_cast<std::uint16_t>(fields[2]);
    time.hour = static_cast<std::uint16_t>(fields[3]);
    time.minute = static_cast<std::uint16_t>(fields[4]);
    time.second = static_cast<std::uint16_t>(fields[5]);
    set(time);
    return true;
}

int ZEBDateTime::pack(unsigned char* buffer, int size, bool write) {
    if (buffer == nullptr || size < kPackedSize) {
        ZEB_ASSERT_FAILED();
        return 0;
    }
    if (write) {
        // The top four bits of the millisecond field are not stored.
        zeb::writeUInt32LE(buffer, static_cast<std::uint32_t>(m_milliseconds) & 0x0FFFFFFFu);
        zeb::writeUInt16LE(buffer + 4, static_cast<std::uint16_t>(m_days));
    } else {
        m_milliseconds = static_cast<std::int32_t>(zeb::readUInt32LE(buffer));
        m_days = zeb::readUInt16LE(buffer + 4);
    }
    return kPackedSize;
}

std::int32_t ZEBDateTime::serialize(ZEBText& stream, bool write) {
    unsigned char buffer[kPackedSize];
    if (write) {
        pack(buffer, kPackedSize, true);
        stream.writeBlock(buffer, kPackedSize, 1);
        return kPackedSize;
    }
    // A short read leaves the date-time as it was.
    if (stream.readBlock(buffer, kPackedSize, 1) != 1) {
        return 0;
    }
    pack(buffer, kPackedSize, false);
    return kPackedSize;
}
