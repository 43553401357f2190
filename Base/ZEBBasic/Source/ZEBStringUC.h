#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBBasic/Source/ZEBStringBase.h"

// The framework's 16-bit string (UTF-16 code units): display and log texts.
//
// Byte layouts: serialize writes a 4-byte little-endian length in characters and two
// bytes per character, low byte first; pack writes the characters and a zero character,
// two bytes each, low byte first. Conversions from ZEBString decode UTF-8.
class ZEBStringUC : public ZEBStringBase<char16_t, ZEBStringUC> {
    using Base = ZEBStringBase<char16_t, ZEBStringUC>;

public:
    ZEBStringUC() = default;
    ZEBStringUC(const char16_t* text) : Base(text) {}
    ZEBStringUC(const ZEBStringUC& other) = default;
    ZEBStringUC(ZEBStringUC&& other) noexcept = default;
    // The text of the number ("%ld").
    explicit ZEBStringUC(long value);
    // Decodes UTF-8.
    explicit ZEBStringUC(const ZEBString& utf8);
    ~ZEBStringUC() override = default;

    ZEBStringUC& operator=(const ZEBStringUC& other) = default;
    ZEBStringUC& operator=(ZEBStringUC&& other) noexcept = default;
    ZEBStringUC& operator=(const char16_t* text) { return Base::operator=(text); }
    using Base::assign;
    // Decodes UTF-8.
    ZEBStringUC& assign(const ZEBString& utf8);

    // One byte per character (the low byte); false when a character exceeded 255, the output
    // is filled all the same.
    bool toNarrow(ZEBString& out) const;
    // The same into a caller buffer with a terminator; false after an assertion when the
    // text does not fit.
    bool toNarrow(char* buffer, int size) const;

    // UTF-8: each 16-bit unit encoded on its own (a surrogate half becomes its own
    // three-byte sequence).
    bool toUtf8(ZEBString& out) const;
    std::int32_t utf8Length() const;
    void fromUtf8(const ZEBString& utf8);
    // Characters the decoder produces from the bytes.
    static std::int32_t utf8CharCount(const ZEBString& utf8);
    // Bytes a sequence takes, from its lead byte (0 for a byte that cannot lead).
    static int utf8SequenceLength(unsigned char lead);

    // Code page 1252, the encoding of the 8-bit texts. toCp1252 writes '?' for characters
    // the code page lacks and then gives false.
    void fromCp1252(const ZEBString& text);
    bool toCp1252(ZEBString& out) const;
    static char16_t cp1252ToUnicode(unsigned char c);
    // False when the code page has no such character.
    static bool unicodeToCp1252(char16_t u, unsigned char& c);

    // "%04X" per character, separated by commas.
    void toHexList(ZEBString& out) const;

    std::int32_t serialize(ZEBText& stream, bool write) override;
    int pack(unsigned char* buffer, int size, bool write) override;
};
