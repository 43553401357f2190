#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBBasic/Source/ZEBStringUC.h"
#include "MemoryText.h"
#include "tests/support/AssertReportRecorder.h"

namespace {

using zeb::test::AssertReportRecorder;
using zeb::test::MemoryText;
using Bytes = std::vector<unsigned char>;

TEST(ZEBStringTest, BufferAndCapacityRule) {
    ZEBString empty("");
    ZEBString none(static_cast<const char*>(nullptr));
    EXPECT_TRUE(empty.hasBuffer());
    EXPECT_EQ(empty.capacity(), 32);
    EXPECT_FALSE(none.hasBuffer());
    EXPECT_EQ(none.capacity(), 0);
    EXPECT_TRUE(empty == none);
    EXPECT_TRUE(none == "");
    EXPECT_STREQ(none.text(), "");

    EXPECT_EQ(ZEBString(std::string(31, 'x').c_str()).capacity(), 32);
    EXPECT_EQ(ZEBString(std::string(32, 'x').c_str()).capacity(), 64);

    // Shorter assignments and clear reuse the buffer; the copy keeps the source's capacity.
    ZEBString s(std::string(40, 'x').c_str());
    s = "short";
    EXPECT_EQ(s.capacity(), 64);
    ZEBString copy(s);
    EXPECT_EQ(copy.capacity(), 64);
    s.clear();
    EXPECT_EQ(s.capacity(), 64);
    EXPECT_EQ(s.length(), 0);
    ZEBString copyOfNone(none);
    EXPECT_FALSE(copyOfNone.hasBuffer());

    // Assigning a string without buffer leaves an owned buffer holding "".
    copy.assign(none);
    EXPECT_TRUE(copy.hasBuffer());
    EXPECT_STREQ(copy.text(), "");
    EXPECT_STREQ(ZEBString(-42L).text(), "-42");
}

TEST(ZEBStringTest, AppendInsertAndSelfReference) {
    ZEBString s("abc");
    s += s;
    EXPECT_STREQ(s.text(), "abcabc");
    s.insert(3, ZEBString("-"));
    EXPECT_STREQ(s.text(), "abc-abc");
    s.insert(-5, ZEBString("<"));
    s.insert(100, ZEBString(">"));
    EXPECT_STREQ(s.text(), "<abc-abc>");
    s.insert(1, s);
    EXPECT_STREQ(s.text(), "<<abc-abc>abc-abc>");
    s = s.text() + 2; // a text pointing into the own buffer
    EXPECT_STREQ(s.text(), "abc-abc>abc-abc>");

    ZEBString grow;
    for (int i = 0; i < 40; ++i) {
        grow.appendChar('a');
    }
    EXPECT_EQ(grow.length(), 40);
    EXPECT_EQ(grow.capacity(), 64);
    grow.append("");
    grow.append(nullptr);
    EXPECT_EQ(grow.length(), 40);

    ZEBString none;
    EXPECT_STREQ((none + ZEBString("b")).text(), "b");
    EXPECT_STREQ((ZEBString("a") + none).text(), "a");
    EXPECT_STREQ((ZEBString("a") + ZEBString("b")).text(), "ab");
    none.insert(0, ZEBString("x"));
    EXPECT_STREQ(none.text(), "x");
}

TEST(ZEBStringTest, PartsAndRemove) {
    AssertReportRecorder recorder;
    ZEBString abc("abc");
    EXPECT_FALSE(abc.left(-3).hasBuffer());
    EXPECT_FALSE(abc.mid(10, 2).hasBuffer());
    EXPECT_FALSE(abc.mid(1, 0).hasBuffer());
    EXPECT_STREQ(abc.right(10).text(), "abc");
    EXPECT_STREQ(abc.right(2).text(), "bc");
    EXPECT_STREQ(abc.mid(1, 10).text(), "bc");
    EXPECT_STREQ(abc.mid(-1, 2).text(), "ab");
    EXPECT_STREQ(abc.left(2).text(), "ab");

    ZEBString s("abcdef");
    EXPECT_TRUE(s.remove(1, 2));
    EXPECT_STREQ(s.text(), "adef");
    EXPECT_EQ(recorder.count(), 0);
    EXPECT_FALSE(s.remove(-1, 1));
    EXPECT_FALSE(s.remove(0, -1));
    EXPECT_FALSE(s.remove(2, 3));
    EXPECT_FALSE(ZEBString().remove(0, 0));
    EXPECT_EQ(recorder.count(), 4);
    EXPECT_STREQ(s.text(), "adef");
}

TEST(ZEBStringTest, AtOutOfRangeGivesZeroedDummy) {
    AssertReportRecorder recorder;
    ZEBString s("ab");
    s.at(2) = 'x';
    EXPECT_EQ(recorder.count(), 1);
    EXPECT_EQ(s.at(5), '\0'); // zeroed again on the next bad access
    EXPECT_STREQ(s.text(), "ab");
    const ZEBString& cs = s;
    EXPECT_EQ(cs.at(-1), '\0');
    EXPECT_EQ(recorder.count(), 3);

    // The stored length counts for at; length() counts from the text.
    ZEBString z;
    z.setLengthZeroed(5);
    EXPECT_EQ(z.length(), 0);
    EXPECT_EQ(z.storedLength(), 5);
    z.at(0) = 'q';
    EXPECT_EQ(z.length(), 1);
    EXPECT_EQ(recorder.count(), 3);
}

TEST(ZEBStringTest, Searching) {
    ZEBString banana("banana");
    int pos = -1;
    EXPECT_TRUE(banana.findChar('a', 0, pos, true));
    EXPECT_EQ(pos, 5);
    EXPECT_TRUE(banana.findChar('a', 0, pos));
    EXPECT_EQ(pos, 1);
    EXPECT_FALSE(banana.findChar('a', 6, pos, true));
    EXPECT_FALSE(banana.findChar('z', 0, pos));
    EXPECT_TRUE(banana.findText("na", 3, pos));
    EXPECT_EQ(pos, 4);
    EXPECT_FALSE(banana.findText(static_cast<const char*>(nullptr), 0, pos));
    EXPECT_FALSE(banana.findText("nab", 0, pos));
    EXPECT_TRUE(banana.findText(ZEBString(), 2, pos));
    EXPECT_EQ(pos, 2);
}

TEST(ZEBStringTest, ReplaceTrimAndCase) {
    struct Case {
        const char* text;
        const char* search;
        const char* replacement;
        const char* expected;
    };
    const Case cases[] = {
        {"aaaa", "aa", "a", "aa"},   {"a.b.c", ".", "\\", "a\\b\\c"},
        {"xyx", "x", "xx", "xxyxx"}, {"abc", "", "z", "abc"},
        {"aa", "aa", "", ""},
    };
    for (const Case& c : cases) {
        ZEBString s(c.text);
        s.replaceAll(ZEBString(c.search), ZEBString(c.replacement));
        EXPECT_STREQ(s.text(), c.expected) << c.text;
    }
    ZEBString t("  \tword \t ");
    t.trimLeft(" \t");
    EXPECT_STREQ(t.text(), "word \t ");
    t.trimRight(" \t");
    EXPECT_STREQ(t.text(), "word");
    t.trimRight("");
    EXPECT_STREQ(t.text(), "word");
    ZEBString u("Hello \xE4 World");
    u.makeUpper();
    EXPECT_STREQ(u.text(), "HELLO \xE4 WORLD");
    u.makeLower();
    EXPECT_STREQ(u.text(), "hello \xE4 world");
    EXPECT_FALSE(u.isAscii());
    u.replaceChar('\xE4', '-');
    EXPECT_TRUE(u.isAscii());
    EXPECT_TRUE(ZEBString().isAscii());
}

TEST(ZEBStringTest, ComparisonIsByUnsignedByte) {
    EXPECT_TRUE(ZEBString("a") < ZEBString("\xE4"));
    EXPECT_FALSE(ZEBString("\xE4") < ZEBString("a"));
    EXPECT_TRUE(ZEBString("ab") < ZEBString("abc"));
    EXPECT_TRUE(ZEBString() < ZEBString("a"));
    EXPECT_TRUE(ZEBString("x") != ZEBString("y"));
}

TEST(ZEBStringTest, FormatAndOverflow) {
    AssertReportRecorder recorder;
    ZEBString s("keep");
    EXPECT_TRUE(s.format("%s=%d", "n", 5));
    EXPECT_STREQ(s.text(), "n=5");
    std::string big(1023, 'b');
    EXPECT_TRUE(s.format("%s", big.c_str()));
    EXPECT_EQ(s.length(), 1023);
    EXPECT_EQ(s.capacity(), 1024);
    s = "keep";
    EXPECT_FALSE(s.format("%s!", big.c_str()));
    EXPECT_STREQ(s.text(), "keep");
    EXPECT_EQ(recorder.count(), 1);
    // An argument that points into the string itself.
    s.format("%s-%s-%s-%s-%s-%s-%s-%s-%s", s.text(), s.text(), s.text(), s.text(), s.text(), s.text(),
             s.text(), s.text(), s.text());
    EXPECT_STREQ(s.text(), "keep-keep-keep-keep-keep-keep-keep-keep-keep");
}

TEST(ZEBStringTest, ExponentHasThreeDigits) {
    struct Case {
        double value;
        int precision;
        const char* expected;
    };
    const Case cases[] = {
        {1.5, 6, "1.500000e+000"}, {-0.00025, 3, "-2.500e-004"}, {0.0, 6, "0.000000e+000"},
        {1e100, 2, "1.00e+100"},   {1.5e-300, 1, "1.5e-300"},    {123456.0, 0, "1e+005"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(ZEBString::formatExponent(c.value, c.precision).text(), c.expected);
    }
}

TEST(ZEBStringTest, IntegerParsing) {
    struct Case {
        const char* text;
        int base;
        bool ok;
        long value;
    };
    const Case cases[] = {
        {" 1F", 16, true, 31},
        {"-1F", 16, false, 0},
        {"12", 3, false, 0},
        {"12abc", 10, true, 12},
        {"  -17", 10, true, -17},
        {"+8", 10, true, 8},
        {"0x1A", 0, true, 26},
        {"017", 0, true, 15},
        {"101", 2, true, 5},
        {"17", 8, true, 15},
        {"\t5", 10, false, 0},
        {"- 5", 10, false, 0},
        {"abc", 10, false, 0},
        {"", 10, false, 0},
        {"99999999999", 10, true, 2147483647},
        {"-99999999999", 10, true, -2147483648L},
    };
    for (const Case& c : cases) {
        long out = 12345;
        EXPECT_EQ(ZEBString(c.text).toLong(out, c.base), c.ok) << c.text;
        EXPECT_EQ(out, c.ok ? c.value : 12345) << c.text;
        int i = 777;
        EXPECT_EQ(ZEBString(c.text).toInt(i, c.base), c.ok) << c.text;
    }
    long untouched = 3;
    EXPECT_FALSE(ZEBString().toLong(untouched));
    EXPECT_EQ(untouched, 3);

    unsigned u = 0;
    EXPECT_TRUE(ZEBString("-1").toUInt(u));
    EXPECT_EQ(u, 0xFFFFFFFFu);
    EXPECT_TRUE(ZEBString("99999999999").toUInt(u));
    EXPECT_EQ(u, 0xFFFFFFFFu);
    unsigned long ul = 0;
    EXPECT_TRUE(ZEBString("ffffffff").toULong(ul, 16));
    EXPECT_EQ(ul, 0xFFFFFFFFul);
    EXPECT_FALSE(ZEBString("-ff").toULong(ul, 16));
}

TEST(ZEBStringTest, DoubleParsing) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"1e", false, 0},           {".5", true, 0.5},       {".", false, 0},   {"5.", true, 5.0},
        {" -2.5e2x", true, -250.0}, {"1.5D3", true, 1500.0}, {"1e+", false, 0}, {"abc", false, 0},
        {"+.e1", false, 0},         {"3", true, 3.0},        {"-", false, 0},
    };
    for (const Case& c : cases) {
        double out = 42.0;
        EXPECT_EQ(ZEBString(c.text).toDouble(out), c.ok) << c.text;
        EXPECT_EQ(out, c.ok ? c.value : 42.0) << c.text;
    }
}

TEST(ZEBStringTest, PackLayoutAndShortBuffers) {
    AssertReportRecorder recorder;
    ZEBString s("abc");
    Bytes buffer(8, 0xEE);
    EXPECT_EQ(s.pack(buffer.data(), 8, true), 4);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 5), (Bytes{'a', 'b', 'c', 0, 0xEE}));

    ZEBString back;
    EXPECT_EQ(back.pack(buffer.data(), 8, false), 4);
    EXPECT_STREQ(back.text(), "abc");

    Bytes small(3, 0xEE);
    EXPECT_EQ(s.pack(small.data(), 3, true), 1);
    EXPECT_EQ(small[0], 0);
    EXPECT_EQ(recorder.count(), 1);
    EXPECT_EQ(ZEBString().pack(small.data(), 3, true), 1);
    EXPECT_EQ(s.pack(small.data(), 0, true), 0);
    EXPECT_EQ(recorder.count(), 2);

    // No terminator within the given size: nothing is read past the buffer.
    Bytes unterminated{'x', 'y', 'z'};
    ZEBString r("old");
    EXPECT_EQ(r.pack(unterminated.data(), 3, false), 0);
    EXPECT_STREQ(r.text(), "");
    EXPECT_EQ(recorder.count(), 3);
}

TEST(ZEBStringTest, StreamLayoutAndDamagedInput) {
    AssertReportRecorder recorder;
    MemoryText text;
    EXPECT_EQ(ZEBString("hello").serialize(text, true), 9);
    EXPECT_EQ(ZEBString().serialize(text, true), 4);
    EXPECT_EQ(text.bytes, (Bytes{5, 0, 0, 0, 'h', 'e', 'l', 'l', 'o', 0, 0, 0, 0}));

    ZEBString a;
    ZEBString b("x");
    EXPECT_EQ(a.serialize(text, false), 9);
    EXPECT_STREQ(a.text(), "hello");
    EXPECT_EQ(b.serialize(text, false), 4);
    EXPECT_STREQ(b.text(), "");
    EXPECT_EQ(recorder.count(), 0);

    // A stream that ends early: an announced length of 2^31 - 1 is neither allocated nor
    // trusted.
    MemoryText truncated(Bytes{0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b'});
    ZEBString c;
    EXPECT_EQ(c.serialize(truncated, false), 6);
    EXPECT_STREQ(c.text(), "ab");
    EXPECT_LT(c.capacity(), 64 * 1024);
    EXPECT_EQ(recorder.count(), 1);

    MemoryText negative(Bytes{0xFE, 0xFF, 0xFF, 0xFF, 'a'});
    ZEBString d("keep");
    EXPECT_EQ(d.serialize(negative, false), 4);
    EXPECT_STREQ(d.text(), "");
    EXPECT_EQ(recorder.count(), 2);

    MemoryText nothing;
    ZEBString e("keep");
    EXPECT_EQ(e.serialize(nothing, false), 4);
    EXPECT_STREQ(e.text(), "");
}

TEST(ZEBStringTest, LongStreamRoundTrip) {
    std::string long_(10000, 'q');
    long_[9999] = 'z';
    MemoryText text;
    ZEBString s(long_.c_str());
    EXPECT_EQ(s.serialize(text, true), 10004);
    ZEBString back;
    EXPECT_EQ(back.serialize(text, false), 10004);
    EXPECT_EQ(back.toStdString(), long_);
}

TEST(FilePathTest, JoinsWithBackslash) {
    FilePath root(ZEBString("C:\\data"));
    EXPECT_STREQ((root / FilePath("logs") / FilePath("a.txt")).toString().text(), "C:\\data\\logs\\a.txt");
    EXPECT_STREQ((FilePath() / FilePath("x")).toString().text(), "x");
    EXPECT_STREQ(FilePath(ZEBStringUC(u"w\u00e9")).toString().text(), "w\xE9");
}

} // namespace
