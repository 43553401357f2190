#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/ZEBObject.h"
#include "Base/ZEBBasic/Source/ZEBStringUC.h"
#include "MemoryText.h"
#include "tests/support/AssertReportRecorder.h"

namespace {

using zeb::test::AssertReportRecorder;
using zeb::test::MemoryText;
using Bytes = std::vector<unsigned char>;

template <class T, class Fn> Bytes packed(T value, int width, Fn fn) {
    Bytes out(static_cast<std::size_t>(width), 0xEE);
    EXPECT_EQ(fn(value, out.data(), width, true), width);
    return out;
}

TEST(PackTest, ByteLayoutsOfThePrimitives) {
    EXPECT_EQ(packed<std::uint32_t>(0x12345678u, 4, ZEBObject::packUInt32), (Bytes{0x78, 0x56, 0x34, 0x12}));
    EXPECT_EQ(packed<std::uint32_t>(0x12345678u, 4, ZEBObject::packUInt32BigEndian),
              (Bytes{0x12, 0x34, 0x56, 0x78}));
    EXPECT_EQ(packed<std::int32_t>(-2, 4, ZEBObject::packInt32), (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(packed<std::uint16_t>(0xABCD, 2, ZEBObject::packUInt16), (Bytes{0xCD, 0xAB}));
    EXPECT_EQ(packed<std::uint16_t>(0xABCD, 2, ZEBObject::packUInt16BigEndian), (Bytes{0xAB, 0xCD}));
    EXPECT_EQ(packed<std::int16_t>(-300, 2, ZEBObject::packInt16), (Bytes{0xD4, 0xFE}));
    EXPECT_EQ(packed<std::uint8_t>(0x9A, 1, ZEBObject::packUInt8), (Bytes{0x9A}));
    EXPECT_EQ(packed<std::int8_t>(-1, 1, ZEBObject::packInt8), (Bytes{0xFF}));
    EXPECT_EQ(packed<bool>(true, 1, ZEBObject::packBool), (Bytes{0x01}));
    EXPECT_EQ(packed<bool>(false, 1, ZEBObject::packBool), (Bytes{0x00}));
    EXPECT_EQ(packed<double>(1.0, 8, ZEBObject::packFloat64), (Bytes{0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
    EXPECT_EQ(packed<double>(1.0, 4, ZEBObject::packFloat32), (Bytes{0, 0, 0x80, 0x3F}));
    EXPECT_EQ(packed<std::int32_t>(0x12345678, 2, ZEBObject::packLowWord), (Bytes{0x78, 0x56}));
    EXPECT_EQ(packed<std::int32_t>(0x12345678, 1, ZEBObject::packLowByte), (Bytes{0x78}));
}

TEST(PackTest, ReadingBack) {
    Bytes b{0x78, 0x56, 0x34, 0x12};
    std::int32_t low = 0;
    EXPECT_EQ(ZEBObject::packLowWord(low, b.data(), 2, false), 2);
    EXPECT_EQ(low, 0x5678);
    Bytes high{0xFF, 0xFF};
    EXPECT_EQ(ZEBObject::packLowWord(low, high.data(), 2, false), 2);
    EXPECT_EQ(low, 0xFFFF); // zero-extended
    EXPECT_EQ(ZEBObject::packLowByte(low, high.data(), 1, false), 1);
    EXPECT_EQ(low, 0xFF);

    Bytes seven{7};
    bool flag = false;
    EXPECT_EQ(ZEBObject::packBool(flag, seven.data(), 1, false), 1);
    EXPECT_TRUE(flag);

    double value = 0.1;
    Bytes f(4);
    ZEBObject::packFloat32(value, f.data(), 4, true);
    double back = 0;
    EXPECT_EQ(ZEBObject::packFloat32(back, f.data(), 4, false), 4);
    EXPECT_EQ(back, static_cast<double>(0.1f));
    EXPECT_NEAR(back, 0.100000001490116, 1e-15);

    enum class Mode { A = 3, B = -7 };
    Mode mode = Mode::B;
    Bytes m(4);
    EXPECT_EQ(ZEBObject::packAs32(mode, m.data(), 4, true), 4);
    EXPECT_EQ(m, (Bytes{0xF9, 0xFF, 0xFF, 0xFF}));
    Mode read = Mode::A;
    EXPECT_EQ(ZEBObject::packAs32(read, m.data(), 4, false), 4);
    EXPECT_EQ(read, Mode::B);
}

TEST(PackTest, ShortBufferAssertsAndTouchesNothing) {
    AssertReportRecorder recorder;
    Bytes b{0xAA, 0xBB};
    std::int16_t v = 0x1234;
    EXPECT_EQ(ZEBObject::packInt16(v, b.data(), 1, true), 0);
    EXPECT_EQ(b, (Bytes{0xAA, 0xBB}));
    EXPECT_EQ(ZEBObject::packInt16(v, b.data(), 1, false), 0);
    EXPECT_EQ(v, 0x1234);
    double d = 1.5;
    EXPECT_EQ(ZEBObject::packFloat64(d, b.data(), 2, false), 0);
    EXPECT_EQ(d, 1.5);
    std::uint32_t u = 5;
    EXPECT_EQ(ZEBObject::packUInt32(u, nullptr, 4, false), 0);
    EXPECT_EQ(recorder.count(), 4);
}

TEST(PackTest, RawHelpersAtAnyAlignment) {
    unsigned char frame[11] = {};
    zeb::writeUInt32LE(frame + 1, 0xA1B2C3D4u);
    zeb::writeUInt16BE(frame + 5, 0x0102);
    zeb::writeFloat32(frame + 7, -2.5f);
    EXPECT_EQ(frame[1], 0xD4);
    EXPECT_EQ(frame[4], 0xA1);
    EXPECT_EQ(frame[5], 0x01);
    EXPECT_EQ(zeb::readUInt32LE(frame + 1), 0xA1B2C3D4u);
    EXPECT_EQ(zeb::readUInt32BE(frame + 1), 0xD4C3B2A1u);
    EXPECT_EQ(zeb::readUInt16BE(frame + 5), 0x0102);
    EXPECT_EQ(zeb::readUInt16LE(frame + 5), 0x0201);
    EXPECT_EQ(zeb::readFloat32(frame + 7), -2.5f);
    unsigned char d[9];
    zeb::writeFloat64(d + 1, 3.25);
    EXPECT_EQ(zeb::readFloat64(d + 1), 3.25);
    zeb::writeBool(d, true);
    EXPECT_EQ(d[0], 1);
    d[0] = 0x40;
    EXPECT_TRUE(zeb::readBool(d));
}

TEST(BitFieldTest, InsertAndSignExtend) {
    struct Case {
        std::uint8_t byte;
        int shift;
        std::uint8_t mask;
        std::int8_t expected;
    };
    const Case cases[] = {
        {0xB0, 4, 0x0F, -5}, {0x30, 4, 0x0F, 3},    {0x07, 0, 0x07, -1},
        {0x03, 0, 0x07, 3},  {0x80, 8, 0xFF, -128}, {0x7F, 9, 0xFF, 127},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zeb::extractSignedBits(c.byte, c.shift, c.mask), c.expected)
            << int(c.byte) << " " << c.shift << " " << int(c.mask);
    }
    std::uint8_t b = 0;
    zeb::insertBits(b, 5, 4, 0x0F);
    EXPECT_EQ(b, 0x50);
    zeb::insertBits(b, 0xFF, 0, 0x01); // no shift, not cleared first
    EXPECT_EQ(b, 0x51);
}

TEST(StreamHelperTest, WriteAndReadBackInPackLayout) {
    MemoryText text;
    std::int32_t i32 = 0x12345678;
    std::uint32_t u32 = 0xFFFFFFFEu;
    std::int16_t i16 = -2;
    std::int8_t i8 = -3;
    bool flag = true;
    double f64 = 2.5;
    double f32 = 0.1;
    EXPECT_EQ(ZEBObject::streamInt32(i32, text, true), 4);
    EXPECT_EQ(ZEBObject::streamInt32(u32, text, true), 4);
    EXPECT_EQ(ZEBObject::streamInt16(i16, text, true), 2);
    EXPECT_EQ(ZEBObject::streamInt8(i8, text, true), 1);
    EXPECT_EQ(ZEBObject::streamBool(flag, text, true), 1);
    EXPECT_EQ(ZEBObject::streamFloat64(f64, text, true), 8);
    EXPECT_EQ(ZEBObject::streamFloat32(f32, text, true), 4);
    ASSERT_EQ(text.bytes.size(), 24u);
    EXPECT_EQ(Bytes(text.bytes.begin(), text.bytes.begin() + 4), (Bytes{0x78, 0x56, 0x34, 0x12}));

    std::int32_t ri32 = 0;
    std::uint32_t ru32 = 0;
    std::int16_t ri16 = 0;
    std::int8_t ri8 = 0;
    bool rflag = false;
    double rf64 = 0;
    double rf32 = 0;
    EXPECT_EQ(ZEBObject::streamInt32(ri32, text, false), 4);
    EXPECT_EQ(ZEBObject::streamInt32(ru32, text, false), 4);
    EXPECT_EQ(ZEBObject::streamInt16(ri16, text, false), 2);
    EXPECT_EQ(ZEBObject::streamInt8(ri8, text, false), 1);
    EXPECT_EQ(ZEBObject::streamBool(rflag, text, false), 1);
    EXPECT_EQ(ZEBObject::streamFloat64(rf64, text, false), 8);
    EXPECT_EQ(ZEBObject::streamFloat32(rf32, text, false), 4);
    EXPECT_EQ(ri32, i32);
    EXPECT_EQ(ru32, u32);
    EXPECT_EQ(ri16, i16);
    EXPECT_EQ(ri8, i8);
    EXPECT_TRUE(rflag);
    EXPECT_EQ(rf64, 2.5);
    EXPECT_EQ(rf32, static_cast<double>(0.1f));

    // Past the end: 0 and the value unchanged.
    std::int32_t untouched = 77;
    EXPECT_EQ(ZEBObject::streamInt32(untouched, text, false), 0);
    EXPECT_EQ(untouched, 77);
}

TEST(StreamHelperTest, ShortStreamLeavesValueUnchanged) {
    MemoryText text(Bytes{0x01, 0x02});
    double value = 9.0;
    EXPECT_EQ(ZEBObject::streamFloat64(value, text, false), 0);
    EXPECT_EQ(value, 9.0);
}

class NoStreamObject : public ZEBObject {
public:
    int pack(unsigned char*, int, bool) override { return 0; }
};

TEST(ZEBObjectTest, BaseSerializeAssertsAndGivesZero) {
    AssertReportRecorder recorder;
    NoStreamObject object;
    MemoryText text;
    EXPECT_EQ(object.serialize(text, true), 0);
    EXPECT_EQ(recorder.count(), 1);
    EXPECT_TRUE(text.bytes.empty());
}

// Overrides only the operations without a base version.
class BareText : public ZEBText {
public:
    using ZEBText::readLine;
    using ZEBText::writeLine;
    using ZEBText::writeText;
    bool remove() override { return true; }
    bool readLine(ZEBString&, bool) override { return false; }
    bool readLine(char*, int, bool) override { return false; }
    bool readChar(int&) override { return false; }
    bool writeLine(const ZEBString&, bool) override { return true; }
    bool writeText(const char*, bool) override { return true; }
    bool writeChar(int) override { return true; }
};

TEST(ZEBTextTest, BaseOperationsAssertDoNothingOrThrow) {
    AssertReportRecorder recorder;
    BareText text;
    ZEBText& t = text;
    char buffer[4] = {};
    char16_t wide[4] = {};
    ZEBStringUC line(u"w");
    EXPECT_EQ(t.writeRaw("ab", 2), 0);
    EXPECT_EQ(t.readRaw(buffer, 2), 0);
    EXPECT_EQ(t.writeBlock(buffer, 1, 2), 0);
    EXPECT_EQ(t.readBlock(buffer, 1, 2), 0);
    EXPECT_FALSE(t.readLine(wide, 4, false));
    EXPECT_FALSE(t.writeText(u"x", true));
    EXPECT_FALSE(t.readLine(line, true));
    EXPECT_FALSE(t.writeLine(line, true));
    EXPECT_EQ(recorder.count(), 8);

    t.flush();
    t.setReadYieldInterval(20);
    t.setTag(3);
    t.setWriteYieldInterval(1);
    EXPECT_EQ(recorder.count(), 8);

    int error = 0;
    try {
        t.open(1);
        FAIL();
    } catch (const zeb::exception::NotSupportedOperationException& e) {
        EXPECT_STREQ(e.message(), "Implement in the inherit class.");
    }
    EXPECT_THROW(t.close(error), zeb::exception::NotSupportedOperationException);
    EXPECT_THROW(t.close(), zeb::exception::NotSupportedOperationException);
}

} // namespace
