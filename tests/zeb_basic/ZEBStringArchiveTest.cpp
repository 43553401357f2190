#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Base/ZEBBasic/Source/serialization/BinaryInputArchive.h"
#include "Base/ZEBBasic/Source/serialization/BinaryOutputArchive.h"
#include "Base/ZEBBasic/Source/serialization/ZEBStringSerialization.h"

namespace {

using Bytes = std::vector<unsigned char>;

template <class Write> Bytes write(Write w) {
    std::ostringstream out;
    {
        zeb::serialization::BinaryOutputArchive ar(out, 3);
        zeb::serialization::IOutputArchive& ia = ar;
        w(ia);
    }
    const std::string s = out.str();
    return Bytes(s.begin(), s.end());
}

template <class Read> void read(const Bytes& bytes, Read r) {
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    zeb::serialization::BinaryInputArchive ar(in, 3);
    zeb::serialization::IInputArchive& ia = ar;
    r(ia);
}

} // namespace

TEST(ZEBStringArchive, StringsAreTrackedObjectsHoldingTheirTerminator) {
    const ZEBString abc("abc");
    const ZEBString empty("");
    const Bytes bytes = write([&](auto& ar) { ar << abc << empty; });
    const Bytes expected{0x01, 0,   0,   0, 0,          // tracked, version 0 (first string only)
                         0,    0,   0,   0,             // object id 0
                         4,    0,   0,   0, 0, 0, 0, 0, // count 4, item version 0
                         'a',  'b', 'c', 0,             //
                         1,    0,   0,   0,             // the next string starts with its object id
                         1,    0,   0,   0, 0, 0, 0, 0, // count 1
                         0};
    EXPECT_EQ(bytes, expected);
    ZEBString a, b("x");
    read(bytes, [&](auto& ar) { ar >> a >> b; });
    EXPECT_STREQ(a.text(), "abc");
    EXPECT_STREQ(b.text(), "");
}

TEST(ZEBStringArchive, WideStringsTravelAs16BitUnits) {
    const ZEBStringUC wide(u"\u00e9t\u00e9");
    const Bytes bytes = write([&](auto& ar) { ar << wide; });
    const Bytes expected{0x01, 0, 0, 0, 0,    0, 0,   0, 0,    4, 0, 0, 0,
                         0,    0, 0, 0, 0xE9, 0, 't', 0, 0xE9, 0, 0, 0};
    EXPECT_EQ(bytes, expected);
    ZEBStringUC back;
    read(bytes, [&](auto& ar) { ar >> back; });
    EXPECT_EQ(std::u16string(back.text()), std::u16string(u"\u00e9t\u00e9"));
}

// The library registers the pointer's static class before writing it, so a pointer whose
// static class is the object's own class carries no key: the reader knows the class already.
TEST(ZEBStringArchive, APointerToAStringLoadsAsANewString) {
    ZEBString text("hi");
    ZEBString* pointer = &text;
    const Bytes bytes = write([&](auto& ar) { ar << pointer << pointer; });
    const Bytes expected{0, 0, 1, 0, 0, 0, 0,                 // class id 0, tracked, version 0
                         0, 0, 0, 0,                          // object id 0
                         3, 0, 0, 0, 0, 0, 0, 0, 'h', 'i', 0, //
                         0, 0, 0, 0, 0, 0};                   // the same pointer again: a reference
    EXPECT_EQ(bytes, expected);
    ZEBString* first = nullptr;
    ZEBString* second = nullptr;
    read(bytes, [&](auto& ar) { ar >> first >> second; });
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first->text(), "hi");
    delete first;
}

TEST(ZEBStringArchive, AStringWithoutItsTerminatorIsRefused) {
    const Bytes bytes{0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    ZEBString text("keep");
    EXPECT_THROW(read(bytes, [&](auto& ar) { ar >> text; }), zeb::exception::SerializationException);
    ZEBStringUC wide(u"keep");
    EXPECT_THROW(read(bytes, [&](auto& ar) { ar >> wide; }), zeb::exception::SerializationException);
}
