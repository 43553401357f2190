#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/ZEBDateTime.h"
#include "Base/ZEBBasic/Source/ZEBPlatformSpecific.h"
#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBBasic/Source/serialization/BinaryInputArchive.h"
#include "Base/ZEBBasic/Source/serialization/BinaryOutputArchive.h"
#include "Base/ZEBBasic/Source/time/CalendarTime.h"
#include "Base/ZEBBasic/Source/time/TimeStamp.h"
#include "Base/ZEBBasic/Source/time/ZEBTimeProvider.h"
#include "tests/zeb_basic/MemoryText.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Local date-times depend on the zone: pin one with daylight saving (Central European).
class PinnedZone : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("TZ");
        m_hadZone = old != nullptr;
        m_oldZone = old != nullptr ? old : "";
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
    }
    void TearDown() override {
        if (m_hadZone) {
            setenv("TZ", m_oldZone.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

    static CalendarTime calendar(int y, int mo, int d, int h, int mi, int s) {
        CalendarTime t;
        t.year = static_cast<std::uint16_t>(y);
        t.month = static_cast<std::uint16_t>(mo);
        t.day = static_cast<std::uint16_t>(d);
        t.hour = static_cast<std::uint16_t>(h);
        t.minute = static_cast<std::uint16_t>(mi);
        t.second = static_cast<std::uint16_t>(s);
        return t;
    }

private:
    bool m_hadZone = false;
    std::string m_oldZone;
};

using DateTime = PinnedZone;

} // namespace

TEST(DateTimePack, PacksToTheSixByteLayoutAndBack) {
    const struct {
        std::int32_t days;
        std::int32_t ms;
        Bytes bytes;
        std::int32_t daysBack;
    } cases[] = {
        {9131, 45296789, {0x95, 0x2C, 0xB3, 0x02, 0xAB, 0x23}, 9131},
        {0, 86399999, {0xFF, 0x5B, 0x26, 0x05, 0x00, 0x00}, 0},
        {65535, 0, {0, 0, 0, 0, 0xFF, 0xFF}, 65535},
        {70000, 1, {1, 0, 0, 0, 0x70, 0x11}, 70000 - 65536}, // beyond 2163 the day count is cut
    };
    for (const auto& c : cases) {
        ZEBDateTime dt(c.days, c.ms);
        unsigned char buffer[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
        EXPECT_EQ(dt.pack(buffer, 8, true), 6);
        EXPECT_EQ(Bytes(buffer, buffer + 6), c.bytes) << c.days;
        EXPECT_EQ(buffer[6], 0xEE);
        ZEBDateTime back;
        EXPECT_EQ(back.pack(buffer, 6, false), 6);
        EXPECT_EQ(back.days(), c.daysBack);
        EXPECT_EQ(back.milliseconds(), c.ms);
    }
}

TEST(DateTimePack, AShortBufferIsReportedAndLeftAlone) {
    const auto before = AssertHandler::instance().count();
    ZEBDateTime dt(9131, 45296789);
    unsigned char buffer[5] = {1, 2, 3, 4, 5};
    EXPECT_EQ(dt.pack(buffer, 5, true), 0);
    EXPECT_EQ(dt.pack(buffer, 5, false), 0);
    EXPECT_EQ(Bytes(buffer, buffer + 5), (Bytes{1, 2, 3, 4, 5}));
    EXPECT_EQ(dt.days(), 9131);
    EXPECT_EQ(AssertHandler::instance().count(), before + 2);
}

TEST(DateTimePack, SerializesThroughAByteStream) {
    zeb::test::MemoryText stream;
    ZEBDateTime dt(9131, 45296789);
    EXPECT_EQ(dt.serialize(stream, true), 6);
    EXPECT_EQ(stream.bytes, (Bytes{0x95, 0x2C, 0xB3, 0x02, 0xAB, 0x23}));
    ZEBDateTime back;
    EXPECT_EQ(back.serialize(stream, false), 6);
    EXPECT_TRUE(back == dt);
    // At the end of the stream nothing is read and the value stays.
    EXPECT_EQ(back.serialize(stream, false), 0);
    EXPECT_TRUE(back == dt);
    zeb::test::MemoryText shortStream(Bytes{1, 2, 3});
    EXPECT_EQ(back.serialize(shortStream, false), 0);
    EXPECT_TRUE(back == dt);
}

TEST_F(DateTime, CalendarTimesBeforeTheBaseCountAsDayZero) {
    const struct {
        CalendarTime time;
        std::int32_t days;
        std::int32_t ms;
    } cases[] = {
        {calendar(1983, 12, 31, 23, 59, 59), 0, 0},
        {calendar(1984, 1, 1, 0, 0, 0), 0, 0},
        {calendar(1984, 1, 2, 0, 0, 1), 1, 1000},
        {CalendarTime(), 0, 0}, // unset
    };
    for (const auto& c : cases) {
        ZEBDateTime dt(7, 7);
        dt.set(c.time);
        EXPECT_EQ(dt.days(), c.days) << c.time.year;
        EXPECT_EQ(dt.milliseconds(), c.ms) << c.time.year;
    }
}

TEST_F(DateTime, TextsShowTheLocalCalendarForm) {
    ZEBDateTime dt(9131, 45296789);
    ZEBString text;
    dt.text(text);
    EXPECT_STREQ(text.text(), "2008-12-31 12:34:56");
    dt.isoText(text);
    EXPECT_STREQ(text.text(), "2008-12-31T12:34:56");
    CalendarTime t;
    dt.toCalendarTime(t);
    EXPECT_EQ(t.dayOfWeek, 3); // a Wednesday
    EXPECT_EQ(t.milliseconds, 0);
}

TEST_F(DateTime, ParseReadsTheIsoFormBack) {
    for (const char* iso : {"2008-12-31T12:34:56", "2009-06-15T08:30:00", "1984-01-01T00:00:01"}) {
        ZEBDateTime dt;
        ASSERT_TRUE(dt.parse(ZEBString(iso))) << iso;
        ZEBString text;
        dt.isoText(text);
        EXPECT_STREQ(text.text(), iso);
        ZEBDateTime again;
        again.parse(text);
        EXPECT_TRUE(again == dt);
    }
    ZEBDateTime dt(9131, 45296000);
    ZEBString iso;
    dt.isoText(iso);
    ZEBDateTime back;
    ASSERT_TRUE(back.parse(iso));
    EXPECT_TRUE(back == dt);
}

TEST_F(DateTime, ParseOfABadFieldChangesNothing) {
    ZEBDateTime dt(9131, 45296789);
    EXPECT_FALSE(dt.parse(ZEBString("2009-06-xxT08:30:00")));
    EXPECT_EQ(dt.days(), 9131);
    EXPECT_EQ(dt.milliseconds(), 45296789);
    // Missing fields are 0; fields after the sixth are ignored.
    ASSERT_TRUE(dt.parse(ZEBString("2009-06-15")));
    ZEBString text;
    dt.text(text);
    EXPECT_STREQ(text.text(), "2009-06-15 00:00:00");
    ASSERT_TRUE(dt.parse(ZEBString("2009-06-15T08:30:00:99:98")));
    dt.text(text);
    EXPECT_STREQ(text.text(), "2009-06-15 08:30:00");
}

TEST(TimeProvider, FormatsTimesAndDates) {
    const struct {
        long value;
        bool time;
        const char* text;
    } cases[] = {{-1, true, "99:99:99"},    {83005, true, "08:30:05"},       {235959, true, "23:59:59"},
                 {-1, false, "XXXX-XX-XX"}, {20090615, false, "2009-06-15"}, {0, true, "00:00:00"}};
    for (const auto& c : cases) {
        ZEBString text;
        if (c.time) {
            ZEBTimeProvider::formatTime(c.value, text);
        } else {
            ZEBTimeProvider::formatDate(c.value, text);
        }
        EXPECT_STREQ(text.text(), c.text) << c.value;
    }
}

TEST(TimeProvider, ADerivedClockDrivesPartsAndText) {
    struct FixedProvider : ZEBTimeProvider {
        long now() override { return 83005; }
    } provider;
    long h = 0, m = 0, s = 0;
    provider.nowParts(h, m, s);
    EXPECT_EQ(h, 8);
    EXPECT_EQ(m, 30);
    EXPECT_EQ(s, 5);
    ZEBString text;
    provider.nowText(text);
    EXPECT_STREQ(text.text(), "08:30:05");
}

TEST(PlatformSpecific, KeyCodesOfTheLogicalKeys) {
    const struct {
        unsigned index;
        long code;
    } cases[] = {{0, 8},    {1, 13},  {6, 39},   {12, 34}, {13, 112},
                 {24, 123}, {25, 20}, {27, 152}, {28, 0},  {1000, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(platformKeyCode(c.index), c.code) << c.index;
    }
}

TEST(PlatformSpecific, AtomicCounters) {
    volatile long counter = 5;
    EXPECT_EQ(atomicIncrement(&counter), 6);
    EXPECT_EQ(atomicDecrement(&counter), 5);
    EXPECT_EQ(atomicExchange(&counter, 42), 5);
    EXPECT_EQ(atomicRead(&counter), 42);
}

TEST(TimeStamp, RefusesZeroTicksPerSecond) {
    const zeb::time::TimeStamp none;
    EXPECT_EQ(none.ticks(), 0u);
    EXPECT_EQ(none.ticksPerSecond(), 1u);
    EXPECT_EQ(none.baseSeconds(), 0);
    try {
        zeb::time::TimeStamp bad(5, 0, 10);
        ADD_FAILURE();
    } catch (const zeb::assert::AssertNotEqualFailure<unsigned long>& e) {
        EXPECT_NE(std::string(e.what()).find("ticksPerSecond"), std::string::npos) << e.what();
    }
}

TEST(TimeStamp, TravelsInArchivesAsTrackedObject) {
    const zeb::time::TimeStamp stamp(0x0102030405060708ull, 1000000, 1234567890);
    std::ostringstream out;
    {
        zeb::serialization::BinaryOutputArchive ar(out, 3);
        zeb::serialization::IOutputArchive& ia = ar;
        ia << stamp;
    }
    const std::string bytes = out.str();
    const Bytes expected{0x01, 0,    0,    0,    0,                      // tracked, version 0
                         0,    0,    0,    0,                            // object id 0
                         0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, // ticks
                         0x40, 0x42, 0x0F, 0x00,                         // ticks per second
                         0xD2, 0x02, 0x96, 0x49};                        // base seconds
    EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), expected);

    std::istringstream in(bytes);
    zeb::serialization::BinaryInputArchive ar(in, 3);
    zeb::serialization::IInputArchive& ia = ar;
    zeb::time::TimeStamp back;
    ia >> back;
    EXPECT_TRUE(back == stamp);

    // A stamp with 0 ticks per second is refused on input as well.
    std::string bad = bytes;
    bad[17] = bad[18] = bad[19] = bad[20] = 0;
    std::istringstream badIn(bad);
    zeb::serialization::BinaryInputArchive badAr(badIn, 3);
    zeb::serialization::IInputArchive& badIa = badAr;
    EXPECT_THROW(badIa >> back, zeb::exception::SerializationException);
    EXPECT_TRUE(back == stamp);
}
