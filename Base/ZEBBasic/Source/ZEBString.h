#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>

#include "Base/ZEBBasic/Source/ZEBStringBase.h"

// The framework's 8-bit string (texts in code page 1252 unless a format says otherwise).
//
// Byte layouts: serialize writes a 4-byte little-endian length and the characters (no
// terminator); pack writes the characters and a zero terminator.
class ZEBString : public ZEBStringBase<char, ZEBString> {
    using Base = ZEBStringBase<char, ZEBString>;

public:
    ZEBString() = default;
    ZEBString(const char* text) : Base(text) {}
    ZEBString(const ZEBString& other) = default;
    ZEBString(ZEBString&& other) noexcept = default;
    // The text of the number ("%ld").
    explicit ZEBString(long value);
    explicit ZEBString(const std::string& text) : Base(text.c_str()) {}
    ~ZEBString() override = default;

    ZEBString& operator=(const ZEBString& other) = default;
    ZEBString& operator=(ZEBString&& other) noexcept = default;
    ZEBString& operator=(const char* text) { return Base::operator=(text); }
    using Base::assign;

    std::string toStdString() const { return std::string(text(), static_cast<std::size_t>(m_length)); }

    // printf-style; more than 1023 characters leave the string unchanged after an assertion.
    bool format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    bool vformat(const char* fmt, std::va_list args);

    // The one formatter of "%e" texts: the exponent always has three digits,
    // 1.5 -> "1.500000e+000".
    static ZEBString formatExponent(double value, int precision = 6);

    // Numeric parsing: false and out untouched when the text does not qualify. Bases 0, 2, 8
    // and 10 take an optional sign; base 16 takes none. Out-of-range values saturate at the
    // limits of the 32-bit type; the unsigned forms wrap a leading minus.
    bool toLong(long& out, int base = 10) const;
    bool toInt(int& out, int base = 10) const;
    bool toULong(unsigned long& out, int base = 10) const;
    bool toUInt(unsigned& out, int base = 10) const;
    bool toDouble(double& out) const;
    bool isNumeric() const;
    bool isHexNumeric() const;

    std::int32_t serialize(ZEBText& stream, bool write) override;
    int pack(unsigned char* buffer, int size, bool write) override;

private:
    bool parseSigned(std::int32_t& out, int base) const;
    bool parseUnsigned(std::uint32_t& out, int base) const;
};

// A path built from parts joined with a backslash.
class FilePath {
public:
    FilePath() = default;
    FilePath(const ZEBString& path) : m_path(path.text()) {}
    FilePath(const class ZEBStringUC& path);
    FilePath(const char* path) : m_path(path != nullptr ? path : "") {}

    FilePath operator/(const FilePath& part) const;
    ZEBString toString() const { return ZEBString(m_path.c_str()); }
    const std::string& str() const { return m_path; }

private:
    std::string m_path;
};
