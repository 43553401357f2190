#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/ZEBBasic/Source/ZEBStringUC.h"
#include "Base/ZEBBasic/Source/ZEBTokenizer.h"
#include "MemoryText.h"
#include "tests/support/AssertReportRecorder.h"

namespace {

using zeb::test::AssertReportRecorder;
using zeb::test::MemoryText;
using Bytes = std::vector<unsigned char>;

std::u16string wide(const ZEBStringUC& s) {
    return std::u16string(s.text());
}

ZEBString bytes(std::initializer_list<unsigned char> list) {
    ZEBString s;
    s.setLengthZeroed(static_cast<int>(list.size()));
    int i = 0;
    for (unsigned char c : list) {
        s.at(i++) = static_cast<char>(c);
    }
    return s;
}

TEST(Utf8Test, DecodingWalk) {
    AssertReportRecorder recorder;
    struct Case {
        ZEBString in;
        std::u16string out;
    };
    const Case cases[] = {
        {bytes({'A', 'b'}), u"Ab"},
        {bytes({0xC3, 0xA9}), u"\u00E9"},
        {bytes({0xE2, 0x82, 0xAC}), u"\u20AC"},
        {bytes({0xF0, 0x9F, 0x98, 0x80, 'x'}), u"x"}, // four-byte sequence produces nothing
        {bytes({0x80, 'a', 0xBF}), u"a"},             // lone continuation bytes skipped
        {bytes({0xFE, 0xFF, 'z'}), u"z"},             // bytes that cannot lead
        {bytes({0xF8, 1, 2, 3, 4, 'k'}), u"k"},       // five-byte sequence skipped whole
        {bytes({0xFC, 1, 2, 3, 4, 5, 'k'}), u"k"},    // six-byte sequence skipped whole
    };
    for (const Case& c : cases) {
        ZEBStringUC s(c.in);
        EXPECT_EQ(wide(s), c.out);
        EXPECT_EQ(ZEBStringUC::utf8CharCount(c.in), static_cast<int>(c.out.size()));
    }
    EXPECT_EQ(recorder.count(), 0);

    ZEBStringUC empty(ZEBString(""));
    EXPECT_TRUE(empty.hasBuffer());
    EXPECT_EQ(empty.length(), 0);
}

TEST(Utf8Test, SequenceCutOffByEndIsDroppedWithAssertion) {
    AssertReportRecorder recorder;
    const ZEBString cut[] = {bytes({'a', 0xC3}), bytes({'a', 0xE2, 0x82}), bytes({'a', 0xF0, 0x9F})};
    for (const ZEBString& in : cut) {
        ZEBStringUC s;
        s.fromUtf8(in);
        EXPECT_EQ(wide(s), u"a");
    }
    EXPECT_GE(recorder.count(), 3);
}

TEST(Utf8Test, EncodingEachUnitOnItsOwn) {
    ZEBStringUC s(u"A\u00E9\u20AC\xD83D\xDE00");
    EXPECT_EQ(s.utf8Length(), 1 + 2 + 3 + 3 + 3);
    ZEBString out("old");
    ASSERT_TRUE(s.toUtf8(out));
    const Bytes expected{'A', 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80};
    ASSERT_EQ(out.storedLength(), static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(static_cast<unsigned char>(out.at(static_cast<int>(i))), expected[i]) << i;
    }
    // Round trip of everything the decoder can produce.
    ZEBStringUC back(out);
    EXPECT_EQ(wide(back), wide(s));

    ZEBString untouched("keep");
    EXPECT_FALSE(ZEBStringUC().toUtf8(untouched));
    EXPECT_STREQ(untouched.text(), "keep");
}

TEST(ZEBStringUCTest, NarrowingAndHexList) {
    AssertReportRecorder recorder;
    ZEBString narrow;
    EXPECT_TRUE(ZEBStringUC(u"ab\u00FF").toNarrow(narrow));
    EXPECT_STREQ(narrow.text(), "ab\xFF");
    EXPECT_FALSE(ZEBStringUC(u"a\u0141b").toNarrow(narrow));
    EXPECT_STREQ(narrow.text(), "aAb"); // the low byte of U+0141

    char buffer[4];
    EXPECT_TRUE(ZEBStringUC(u"abc").toNarrow(buffer, 4));
    EXPECT_STREQ(buffer, "abc");
    EXPECT_FALSE(ZEBStringUC(u"abcd").toNarrow(buffer, 4));
    EXPECT_EQ(recorder.count(), 1);

    ZEBString hex;
    ZEBStringUC(u"AB").toHexList(hex);
    EXPECT_STREQ(hex.text(), "0041,0042");
    ZEBStringUC(u"\u20AC").toHexList(hex);
    EXPECT_STREQ(hex.text(), "20AC");
    ZEBStringUC().toHexList(hex);
    EXPECT_STREQ(hex.text(), "");

    EXPECT_EQ(wide(ZEBStringUC(-15L)), u"-15");
    EXPECT_TRUE(ZEBStringUC(u"abc").isAscii());
    EXPECT_FALSE(ZEBStringUC(u"\u0080").isAscii());
}

TEST(ZEBStringUCTest, SameRulesCountedInCharacters) {
    ZEBStringUC s(u"hello");
    EXPECT_EQ(s.capacity(), 32);
    s += ZEBStringUC(u" world");
    s.makeUpper();
    EXPECT_EQ(wide(s), u"HELLO WORLD");
    int pos = -1;
    EXPECT_TRUE(s.findChar(u'O', 5, pos));
    EXPECT_EQ(pos, 7);
    EXPECT_TRUE(s.findText(ZEBStringUC(u"WOR"), 0, pos));
    EXPECT_EQ(pos, 6);
    s.replaceAll(ZEBStringUC(u"L"), ZEBStringUC(u"l"));
    EXPECT_EQ(wide(s), u"HEllO WORlD");
    EXPECT_EQ(wide(s.mid(6, 3)), u"WOR");
    EXPECT_EQ(wide(s.left(2)), u"HE");
    s.insert(0, ZEBStringUC(u">"));
    s.remove(1, 1);
    EXPECT_EQ(wide(s), u">EllO WORlD");
    EXPECT_TRUE(ZEBStringUC(u"a") < ZEBStringUC(u"\uFFFF"));
    EXPECT_TRUE(ZEBStringUC(u"x") == ZEBStringUC(u"x"));
}

TEST(ZEBStringUCTest, PackAndStreamLayouts) {
    AssertReportRecorder recorder;
    ZEBStringUC s(u"A\u20AC");
    Bytes buffer(8, 0xEE);
    EXPECT_EQ(s.pack(buffer.data(), 8, true), 6);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 7), (Bytes{'A', 0, 0xAC, 0x20, 0, 0, 0xEE}));
    ZEBStringUC back;
    EXPECT_EQ(back.pack(buffer.data(), 8, false), 6);
    EXPECT_EQ(wide(back), u"A\u20AC");

    EXPECT_EQ(s.pack(buffer.data(), 5, true), 2);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(buffer[1], 0);
    EXPECT_EQ(recorder.count(), 1);
    EXPECT_EQ(s.pack(buffer.data(), 1, true), 0);
    EXPECT_EQ(recorder.count(), 2);

    // No zero character within the buffer (an odd trailing byte does not count).
    Bytes unterminated{'a', 0, 'b', 0, 0};
    EXPECT_EQ(back.pack(unterminated.data(), 5, false), 0);
    EXPECT_EQ(wide(back), u"");
    EXPECT_EQ(recorder.count(), 3);

    MemoryText text;
    EXPECT_EQ(s.serialize(text, true), 8);
    EXPECT_EQ(text.bytes, (Bytes{2, 0, 0, 0, 'A', 0, 0xAC, 0x20}));
    ZEBStringUC read;
    EXPECT_EQ(read.serialize(text, false), 8);
    EXPECT_EQ(wide(read), u"A\u20AC");

    MemoryText truncated(Bytes{0x00, 0x00, 0x00, 0x40, 'a', 0, 'b'});
    ZEBStringUC cut;
    EXPECT_EQ(cut.serialize(truncated, false), 6);
    EXPECT_EQ(wide(cut), u"a");
    EXPECT_LT(cut.capacity(), 64 * 1024);

    MemoryText negative(Bytes{0xFF, 0xFF, 0xFF, 0xFF});
    ZEBStringUC neg(u"keep");
    EXPECT_EQ(neg.serialize(negative, false), 4);
    EXPECT_EQ(wide(neg), u"");
}

TEST(Cp1252Test, MapsTheHighRange) {
    ZEBStringUC s;
    s.fromCp1252(bytes({'a', 0x80, 0x9F, 0xE9, 0x81}));
    EXPECT_EQ(wide(s), u"a\u20AC\u0178\u00E9\u0081");
    ZEBString back;
    EXPECT_TRUE(s.toCp1252(back));
    EXPECT_EQ(back.storedLength(), 5);
    EXPECT_EQ(static_cast<unsigned char>(back.at(1)), 0x80);
    EXPECT_EQ(static_cast<unsigned char>(back.at(2)), 0x9F);
    EXPECT_FALSE(ZEBStringUC(u"a\u4E2D").toCp1252(back));
    EXPECT_STREQ(back.text(), "a?");
}

TEST(ZEBTokenizerTest, CommentLinesAndTokens) {
    ZEBTokenizer comment("# a b", " ", '#');
    ZEBString token;
    EXPECT_FALSE(comment.next(token));
    EXPECT_EQ(comment.countTokens(), 0);

    ZEBTokenizer t("a # b", " ", '#');
    EXPECT_EQ(t.countTokens(), 3);
    std::vector<std::string> tokens;
    while (t.next(token)) {
        tokens.emplace_back(token.text());
    }
    EXPECT_EQ(tokens, (std::vector<std::string>{"a", "#", "b"}));
    EXPECT_TRUE(t.first(token));
    EXPECT_STREQ(token.text(), "a");
    EXPECT_STREQ(t.rest().text(), " # b");
}

TEST(ZEBTokenizerTest, SeparatorSets) {
    struct Case {
        const char* text;
        const char* separators;
        std::vector<std::string> tokens;
    };
    const Case cases[] = {
        {"  key = value\t", " \t=", {"key", "value"}},
        {"1,,2,3", ",", {"1", "2", "3"}},
        {"$GPGGA,123:45*6F", "$:,\"*", {"GPGGA", "123", "45", "6F"}},
        {"C:\\dir/file", "\\/", {"C:", "dir", "file"}},
        {"2024-01-02T10:20", "-T:", {"2024", "01", "02", "10", "20"}},
        {"", " \t", {}},
        {"   ", " \t", {}},
    };
    for (const Case& c : cases) {
        ZEBTokenizer t(c.text, c.separators, 0);
        std::vector<std::string> got;
        ZEBString token;
        while (t.next(token)) {
            got.emplace_back(token.text());
        }
        EXPECT_EQ(got, c.tokens) << c.text;
        EXPECT_EQ(t.countTokens(), static_cast<int>(c.tokens.size())) << c.text;
    }
    ZEBTokenizer none;
    ZEBString token;
    EXPECT_FALSE(none.next(token));
    EXPECT_STREQ(none.rest().text(), "");
    none = "x y";
    EXPECT_EQ(none.countTokens(), 2);
    ZEBTokenizer copy(none);
    copy.next(token);
    ZEBTokenizer copy2(copy);
    EXPECT_TRUE(copy2.next(token));
    EXPECT_STREQ(token.text(), "y");
}

} // namespace
