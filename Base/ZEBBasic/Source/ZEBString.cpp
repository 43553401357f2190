#include "Base/ZEBBasic/Source/ZEBString.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Base/ZEBBasic/Source/ZEBStringUC.h"
#include "Base/ZEBBasic/Source/ZEBText.h"

namespace {

constexpr int kFormatScratch = 1024;
// Stream reads grow the string piece by piece so that a damaged length cannot make us
// allocate more than the stream actually delivers.
constexpr std::int32_t kStreamChunk = 4096;

bool isDecimal(char c) {
    return c >= '0' && c <= '9';
}
bool isHex(char c) {
    return isDecimal(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

const char* skipBlanks(const char* p) {
    while (*p == ' ') {
        ++p;
    }
    return p;
}

} // namespace

ZEBString::ZEBString(long value) {
    format("%ld", value);
}

bool ZEBString::vformat(const char* fmt, std::va_list args) {
    char scratch[kFormatScratch];
    int n = std::vsnprintf(scratch, sizeof(scratch), fmt, args);
    if (n < 0 || n > kFormatScratch - 1) {
        ZEB_ASSERT_VALUE(n);
        return false;
    }
    // The scratch already holds the whole text; copying it (rather than formatting a second
    // time into the own buffer) keeps arguments that point into this string valid.
    reserveDiscarding(n);
    std::memcpy(m_buffer, scratch, static_cast<std::size_t>(n) + 1);
    m_length = n;
    return true;
}

bool ZEBString::format(const char* fmt, ...) {
    std::va_list args;
    va_start(args, fmt);
    bool ok = vformat(fmt, args);
    va_end(args);
    return ok;
}

ZEBString ZEBString::formatExponent(double value, int precision) {
    if (precision < 0) {
        precision = 6;
    }
    if (precision > 60) {
        precision = 60;
    }
    char text[128];
    std::snprintf(text, sizeof(text), "%.*e", precision, value);
    char* e = std::strchr(text, 'e');
    if (e == nullptr) {
        return ZEBString(text); // inf, nan
    }
    char sign = e[1];
    const char* digits = e + 2;
    while (*digits == '0' && digits[1] != '\0') {
        ++digits;
    }
    char exponent[16];
    std::snprintf(exponent, sizeof(exponent), "%03d", std::atoi(digits));
    std::snprintf(e, sizeof(text) - static_cast<std::size_t>(e - text), "e%c%s", sign, exponent);
    return ZEBString(text);
}

bool ZEBString::isNumeric() const {
    const char* p = skipBlanks(text());
    if (*p == '+' || *p == '-') {
        ++p;
    }
    return isDecimal(*p);
}

bool ZEBString::isHexNumeric() const {
    return isHex(*skipBlanks(text()));
}

bool ZEBString::parseSigned(std::int32_t& out, int base) const {
    if (m_buffer == nullptr) {
        return false;
    }
    if (base == 16) {
        if (!isHexNumeric()) {
            return false;
        }
    } else if (base == 0 || base == 2 || base == 8 || base == 10) {
        if (!isNumeric()) {
            return false;
        }
    } else {
        return false;
    }
    errno = 0;
    long long value = std::strtoll(skipBlanks(text()), nullptr, base);
    if (value > INT32_MAX) {
        value = INT32_MAX;
    } else if (value < INT32_MIN) {
        value = INT32_MIN;
    }
    out = static_cast<std::int32_t>(value);
    return true;
}

bool ZEBString::parseUnsigned(std::uint32_t& out, int base) const {
    if (m_buffer == nullptr) {
        return false;
    }
    if (base == 16) {
        if (!isHexNumeric()) {
            return false;
        }
    } else if (base == 0 || base == 2 || base == 8 || base == 10) {
        if (!isNumeric()) {
            return false;
        }
    } else {
        return false;
    }
    const char* p = skipBlanks(text());
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    errno = 0;
    unsigned long long magnitude = std::strtoull(p, nullptr, base);
    if (errno == ERANGE || magnitude > UINT32_MAX) {
        magnitude = UINT32_MAX;
    }
    std::uint32_t value = static_cast<std::uint32_t>(magnitude);
    out = negative ? static_cast<std::uint32_t>(0u - value) : value;
    return true;
}

namespace {

// The public conversions parse into the 32-bit value the text holds and widen it only on
// success, so a failed conversion leaves the caller's variable alone.
template <class Out, class Parsed, class Parse> bool convertInto(Out& out, Parse parse) {
    Parsed value = 0;
    if (!parse(value)) {
        return false;
    }
    out = value;
    return true;
}

} // namespace

bool ZEBString::toLong(long& out, int base) const {
    return convertInto<long, std::int32_t>(out, [&](std::int32_t& v) { return parseSigned(v, base); });
}

bool ZEBString::toInt(int& out, int base) const {
    return convertInto<int, std::int32_t>(out, [&](std::int32_t& v) { return parseSigned(v, base); });
}

bool ZEBString::toULong(unsigned long& out, int base) const {
    return convertInto<unsigned long, std::uint32_t>(
        out, [&](std::uint32_t& v) { return parseUnsigned(v, base); });
}

bool ZEBString::toUInt(unsigned& out, int base) const {
    return convertInto<unsigned, std::uint32_t>(out,
                                                [&](std::uint32_t& v) { return parseUnsigned(v, base); });
}

bool ZEBString::toDouble(double& out) const {
    if (m_buffer == nullptr) {
        return false;
    }
    const char* start = skipBlanks(text());
    const char* p = start;
    if (*p == '+' || *p == '-') {
        ++p;
    }
    bool digitsBefore = false;
    while (isDecimal(*p)) {
        digitsBefore = true;
        ++p;
    }
    bool digitsAfter = false;
    if (*p == '.') {
        ++p;
        while (isDecimal(*p)) {
            digitsAfter = true;
            ++p;
        }
        if (!digitsBefore && !digitsAfter) {
            return false;
        }
    }
    if (!digitsBefore && !digitsAfter) {
        return false;
    }
    const char* exponent = nullptr;
    if (*p == 'e' || *p == 'E' || *p == 'd' || *p == 'D') {
        exponent = p;
        ++p;
        if (*p == '+' || *p == '-') {
            ++p;
        }
        if (!isDecimal(*p)) {
            return false;
        }
        while (isDecimal(*p)) {
            ++p;
        }
    }
    // The standard conversion knows only 'e' as the exponent marker.
    std::string number(start, static_cast<std::size_t>(p - start));
    if (exponent != nullptr) {
        number[static_cast<std::size_t>(exponent - start)] = 'e';
    }
    out = std::strtod(number.c_str(), nullptr);
    return true;
}

std::int32_t ZEBString::serialize(ZEBText& stream, bool write) {
    if (write) {
        std::int32_t length = m_buffer != nullptr ? m_length : 0;
        if (streamInt32(length, stream, true) == 0) {
            return 0;
        }
        if (length > 0 && stream.writeBlock(m_buffer, 1, length) < length) {
            return 4;
        }
        return length + 4;
    }
    std::int32_t length = 0;
    if (streamInt32(length, stream, false) == 0) {
        length = 0;
    }
    if (length < 0) {
        ZEB_ASSERT_VALUE(length);
        setLengthZeroed(0);
        return 4;
    }
    setLengthZeroed(0);
    std::int32_t read = 0;
    while (read < length) {
        std::int32_t chunk = length - read < kStreamChunk ? length - read : kStreamChunk;
        growKeeping(read + chunk);
        int got = stream.readBlock(m_buffer + read, 1, chunk);
        if (got < 0) {
            got = 0;
        }
        if (got > chunk) {
            got = chunk;
        }
        read += got;
        m_length = read;
        m_buffer[read] = '\0';
        if (got < chunk) {
            // The stream ended before the announced length.
            ZEB_ASSERT_VALUE(length);
            return read + 4;
        }
    }
    return length + 4;
}

int ZEBString::pack(unsigned char* buffer, int size, bool write) {
    if (buffer == nullptr || size <= 0) {
        ZEB_ASSERT_VALUE(size);
        return 0;
    }
    if (write) {
        if (m_buffer == nullptr) {
            buffer[0] = 0;
            return 1;
        }
        if (size < m_length + 1) {
            ZEB_ASSERT_VALUE(size);
            buffer[0] = 0;
            return 1;
        }
        std::memcpy(buffer, m_buffer, static_cast<std::size_t>(m_length));
        buffer[m_length] = 0;
        return m_length + 1;
    }
    const void* end = std::memchr(buffer, 0, static_cast<std::size_t>(size));
    if (end == nullptr) {
        // No terminator within the buffer: nothing is taken.
        ZEB_ASSERT_VALUE(size);
        setLengthZeroed(0);
        return 0;
    }
    std::int32_t n = static_cast<std::int32_t>(static_cast<const unsigned char*>(end) - buffer);
    assignText(reinterpret_cast<const char*>(buffer), n);
    return n + 1;
}

FilePath::FilePath(const ZEBStringUC& path) {
    ZEBString narrow;
    path.toNarrow(narrow);
    m_path = narrow.text();
}

FilePath FilePath::operator/(const FilePath& part) const {
    FilePath result;
    result.m_path = m_path;
    if (!m_path.empty()) {
        result.m_path += "\\";
    }
    result.m_path += part.m_path;
    return result;
}
