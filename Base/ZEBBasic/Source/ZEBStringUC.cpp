#include "Base/ZEBBasic/Source/ZEBStringUC.h"

#include <cstdio>

#include "Base/ZEBBasic/Source/ZEBText.h"

namespace {

constexpr std::int32_t kStreamChunk = 2048;

// 0x80..0x9F of code page 1252; 0 where the code page has no character.
constexpr char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

ZEBStringUC::ZEBStringUC(long value) {
    char narrow[32];
    int n = std::snprintf(narrow, sizeof(narrow), "%ld", value);
    setLengthZeroed(n);
    for (int i = 0; i < n; ++i) {
        m_buffer[i] = static_cast<char16_t>(narrow[i]);
    }
}

ZEBStringUC::ZEBStringUC(const ZEBString& utf8) {
    fromUtf8(utf8);
}

ZEBStringUC& ZEBStringUC::assign(const ZEBString& utf8) {
    fromUtf8(utf8);
    return *this;
}

bool ZEBStringUC::toNarrow(ZEBString& out) const {
    std::int32_t n = m_length;
    out.setLengthZeroed(n);
    bool ok = true;
    for (std::int32_t i = 0; i < n; ++i) {
        if (m_buffer[i] > 255) {
            ok = false;
        }
        out.at(i) = static_cast<char>(m_buffer[i] & 0xFF);
    }
    return ok;
}

bool ZEBStringUC::toNarrow(char* buffer, int size) const {
    if (buffer == nullptr || m_length >= size) {
        ZEB_ASSERT_VALUE(size);
        return false;
    }
    bool ok = true;
    for (std::int32_t i = 0; i < m_length; ++i) {
        if (m_buffer[i] > 255) {
            ok = false;
        }
        buffer[i] = static_cast<char>(m_buffer[i] & 0xFF);
    }
    buffer[m_length] = '\0';
    return ok;
}

int ZEBStringUC::utf8SequenceLength(unsigned char b) {
    if (b < 0x80) {
        return 1;
    }
    if (b >= 0xC0 && b <= 0xDF) {
        return 2;
    }
    if (b >= 0xE0 && b <= 0xEF) {
        return 3;
    }
    if (b >= 0xF0 && b <= 0xF7) {
        return 4;
    }
    if (b >= 0xF8 && b <= 0xFB) {
        return 5;
    }
    if (b >= 0xFC && b <= 0xFD) {
        return 6;
    }
    return 0;
}

namespace {

// Walks the UTF-8 bytes; calls emit for every character produced. A byte that cannot lead
// is skipped alone, sequences of four to six bytes are skipped whole, and a sequence cut
// off by the end of the text produces nothing (after an assertion).
template <class Emit> std::int32_t walkUtf8(const ZEBString& utf8, Emit emit) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8.text());
    std::int32_t n = utf8.storedLength();
    std::int32_t count = 0;
    std::int32_t i = 0;
    while (i < n) {
        unsigned char b = p[i];
        int length = ZEBStringUC::utf8SequenceLength(b);
        if (length == 0) {
            ++i;
            continue;
        }
        if (i + length > n) {
            ZEB_ASSERT_VALUE(i);
            break;
        }
        if (length == 1) {
            emit(static_cast<char16_t>(b));
            ++count;
        } else if (length == 2) {
            emit(static_cast<char16_t>(((b & 0x1F) << 6) | (p[i + 1] & 0x3F)));
            ++count;
        } else if (length == 3) {
            emit(static_cast<char16_t>(((b & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F)));
            ++count;
        }
        i += length;
    }
    return count;
}

} // namespace

std::int32_t ZEBStringUC::utf8CharCount(const ZEBString& utf8) {
    return walkUtf8(utf8, [](char16_t) {});
}

void ZEBStringUC::fromUtf8(const ZEBString& utf8) {
    std::int32_t count = utf8CharCount(utf8);
    setLengthZeroed(count);
    std::int32_t i = 0;
    walkUtf8(utf8, [&](char16_t c) { m_buffer[i++] = c; });
}

std::int32_t ZEBStringUC::utf8Length() const {
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < m_length; ++i) {
        char16_t u = m_buffer[i];
        n += u < 0x80 ? 1 : (u < 0x800 ? 2 : 3);
    }
    return n;
}

bool ZEBStringUC::toUtf8(ZEBString& out) const {
    if (m_buffer == nullptr) {
        return false;
    }
    out.setLengthZeroed(utf8Length());
    std::int32_t j = 0;
    for (std::int32_t i = 0; i < m_length; ++i) {
        char16_t u = m_buffer[i];
        if (u < 0x80) {
            out.at(j++) = static_cast<char>(u);
        } else if (u < 0x800) {
            out.at(j++) = static_cast<char>(0xC0 | (u >> 6));
            out.at(j++) = static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out.at(j++) = static_cast<char>(0xE0 | (u >> 12));
            out.at(j++) = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out.at(j++) = static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return true;
}

char16_t ZEBStringUC::cp1252ToUnicode(unsigned char c) {
    if (c >= 0x80 && c <= 0x9F) {
        char16_t u = kCp1252High[c - 0x80];
        // Undefined positions map to the C1 control of the same value.
        return u != 0 ? u : static_cast<char16_t>(c);
    }
    return static_cast<char16_t>(c);
}

bool ZEBStringUC::unicodeToCp1252(char16_t u, unsigned char& c) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
        c = static_cast<unsigned char>(u);
        return true;
    }
    for (int i = 0; i < 32; ++i) {
        if (kCp1252High[i] != 0 && kCp1252High[i] == u) {
            c = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    }
    if (u >= 0x80 && u <= 0x9F && kCp1252High[u - 0x80] == 0) {
        c = static_cast<unsigned char>(u);
        return true;
    }
    return false;
}

void ZEBStringUC::fromCp1252(const ZEBString& text) {
    std::int32_t n = text.storedLength();
    setLengthZeroed(n);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.text());
    for (std::int32_t i = 0; i < n; ++i) {
        m_buffer[i] = cp1252ToUnicode(p[i]);
    }
}

bool ZEBStringUC::toCp1252(ZEBString& out) const {
    out.setLengthZeroed(m_length);
    bool ok = true;
    for (std::int32_t i = 0; i < m_length; ++i) {
        unsigned char c = '?';
        if (!unicodeToCp1252(m_buffer[i], c)) {
            c = '?';
            ok = false;
        }
        out.at(i) = static_cast<char>(c);
    }
    return ok;
}

void ZEBStringUC::toHexList(ZEBString& out) const {
    out.setLengthZeroed(0);
    char item[8];
    for (std::int32_t i = 0; i < m_length; ++i) {
        std::snprintf(item, sizeof(item), i == 0 ? "%04X" : ",%04X", static_cast<unsigned>(m_buffer[i]));
        out.append(item);
    }
}

std::int32_t ZEBStringUC::serialize(ZEBText& stream, bool write) {
    if (write) {
        std::int32_t length = m_buffer != nullptr ? m_length : 0;
        if (streamInt32(length, stream, true) == 0) {
            return 0;
        }
        if (length > 0) {
            unsigned char bytes[2 * kStreamChunk];
            for (std::int32_t done = 0; done < length;) {
                std::int32_t chunk = length - done < kStreamChunk ? length - done : kStreamChunk;
                for (std::int32_t i = 0; i < chunk; ++i) {
                    zeb::writeUInt16LE(bytes + 2 * i, m_buffer[done + i]);
                }
                if (stream.writeBlock(bytes, 1, 2 * chunk) < 2 * chunk) {
                    return 4;
                }
                done += chunk;
            }
        }
        return 2 * length + 4;
    }
    std::int32_t length = 0;
    if (streamInt32(length, stream, false) == 0) {
        length = 0;
    }
    setLengthZeroed(0);
    if (length < 0) {
        ZEB_ASSERT_VALUE(length);
        return 4;
    }
    unsigned char bytes[2 * kStreamChunk];
    std::int32_t read = 0;
    while (read < length) {
        std::int32_t chunk = length - read < kStreamChunk ? length - read : kStreamChunk;
        int got = stream.readBlock(bytes, 1, 2 * chunk);
        if (got < 0) {
            got = 0;
        }
        if (got > 2 * chunk) {
            got = 2 * chunk;
        }
        std::int32_t units = got / 2;
        growKeeping(read + units);
        for (std::int32_t i = 0; i < units; ++i) {
            m_buffer[read + i] = zeb::readUInt16LE(bytes + 2 * i);
        }
        read += units;
        m_length = read;
        m_buffer[read] = 0;
        if (got < 2 * chunk) {
            ZEB_ASSERT_VALUE(length);
            return 2 * read + 4;
        }
    }
    return 2 * length + 4;
}

int ZEBStringUC::pack(unsigned char* buffer, int size, bool write) {
    if (buffer == nullptr || size < 2) {
        ZEB_ASSERT_VALUE(size);
        return 0;
    }
    if (write) {
        if (m_buffer == nullptr) {
            zeb::writeUInt16LE(buffer, 0);
            return 2;
        }
        if (static_cast<std::int64_t>(size) < 2 * static_cast<std::int64_t>(m_length) + 2) {
            ZEB_ASSERT_VALUE(size);
            zeb::writeUInt16LE(buffer, 0);
            return 2;
        }
        for (std::int32_t i = 0; i < m_length; ++i) {
            zeb::writeUInt16LE(buffer + 2 * i, m_buffer[i]);
        }
        zeb::writeUInt16LE(buffer + 2 * m_length, 0);
        return 2 * m_length + 2;
    }
    std::int32_t units = size / 2;
    std::int32_t n = 0;
    while (n < units && zeb::readUInt16LE(buffer + 2 * n) != 0) {
        ++n;
    }
    if (n == units) {
        // No terminator within the buffer: nothing is taken.
        ZEB_ASSERT_VALUE(size);
        setLengthZeroed(0);
        return 0;
    }
    setLengthZeroed(n);
    for (std::int32_t i = 0; i < n; ++i) {
        m_buffer[i] = zeb::readUInt16LE(buffer + 2 * i);
    }
    return 2 * n + 2;
}
