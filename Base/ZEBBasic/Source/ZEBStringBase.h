#pragma once

#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/ZEBObject.h"

namespace zeb::detail {

template <class CharT> std::int32_t textLength(const CharT* text) {
    if (text == nullptr) {
        return 0;
    }
    std::int32_t n = 0;
    while (text[n] != CharT(0)) {
        ++n;
    }
    return n;
}

template <class CharT> const CharT* emptyText() {
    static const CharT empty[1] = {CharT(0)};
    return empty;
}

} // namespace zeb::detail

// The common body of the 8-bit and the 16-bit framework string. A string either has no
// buffer (length 0, capacity 0, reads as "") or owns a buffer of `capacity` characters
// holding `length` characters and a terminator. A buffer for n characters gets the
// capacity (n / 32 + 1) * 32; buffers never shrink.
template <class CharT, class Derived> class ZEBStringBase : public ZEBObject {
public:
    static std::int32_t capacityFor(std::int32_t n) { return (n / 32 + 1) * 32; }

    ZEBStringBase() = default;
    explicit ZEBStringBase(const CharT* text) {
        if (text != nullptr) {
            assignText(text, zeb::detail::textLength(text));
        }
    }
    ZEBStringBase(const ZEBStringBase& other) {
        if (other.m_capacity > 0) {
            m_buffer = new CharT[other.m_capacity];
            m_capacity = other.m_capacity;
            m_length = other.m_length;
            std::memcpy(m_buffer, other.m_buffer, sizeof(CharT) * (m_length + 1));
        }
    }
    ZEBStringBase(ZEBStringBase&& other) noexcept
        : m_buffer(other.m_buffer), m_length(other.m_length), m_capacity(other.m_capacity) {
        other.m_buffer = nullptr;
        other.m_length = other.m_capacity = 0;
    }
    ~ZEBStringBase() override { delete[] m_buffer; }

    // ---- access

    const CharT* text() const { return m_buffer != nullptr ? m_buffer : zeb::detail::emptyText<CharT>(); }
    // Characters before the first zero character.
    std::int32_t length() const { return zeb::detail::textLength(m_buffer); }
    std::int32_t storedLength() const { return m_length; }
    std::int32_t capacity() const { return m_capacity; }
    bool hasBuffer() const { return m_buffer != nullptr; }
    bool isEmpty() const { return length() == 0; }

    CharT& at(std::int32_t i) {
        if (i < 0 || i >= m_length) {
            ZEB_ASSERT_VALUE(i);
            s_dummy = CharT(0);
            return s_dummy;
        }
        return m_buffer[i];
    }
    const CharT& at(std::int32_t i) const {
        if (i < 0 || i >= m_length) {
            ZEB_ASSERT_VALUE(i);
            s_constDummy = CharT(0);
            return s_constDummy;
        }
        return m_buffer[i];
    }
    CharT& operator[](std::int32_t i) { return at(i); }
    const CharT& operator[](std::int32_t i) const { return at(i); }

    // The stored length becomes n and characters 0..n are zeroed.
    void setLengthZeroed(std::int32_t n) {
        if (n < 0) {
            ZEB_ASSERT_VALUE(n);
            n = 0;
        }
        reserveDiscarding(n);
        std::memset(m_buffer, 0, sizeof(CharT) * (n + 1));
        m_length = n;
    }
    void clear() {
        if (m_buffer != nullptr) {
            m_length = 0;
            m_buffer[0] = CharT(0);
        }
    }

    // ---- assignment

    Derived& operator=(const ZEBStringBase& other) { return assign(static_cast<const Derived&>(other)); }
    Derived& operator=(ZEBStringBase&& other) noexcept {
        if (this != &other) {
            delete[] m_buffer;
            m_buffer = other.m_buffer;
            m_length = other.m_length;
            m_capacity = other.m_capacity;
            other.m_buffer = nullptr;
            other.m_length = other.m_capacity = 0;
        }
        return self();
    }
    // A null text counts as the empty text.
    Derived& operator=(const CharT* text) {
        assignText(text != nullptr ? text : zeb::detail::emptyText<CharT>(), zeb::detail::textLength(text));
        return self();
    }
    Derived& assign(const Derived& other) {
        if (m_buffer == other.m_buffer) {
            return self();
        }
        if (other.m_buffer == nullptr) {
            if (m_buffer != nullptr) {
                m_length = 0;
                m_buffer[0] = CharT(0);
            }
            return self();
        }
        if (m_capacity < other.m_length + 1) {
            delete[] m_buffer;
            m_buffer = nullptr;
            m_length = m_capacity = 0;
            m_buffer = new CharT[other.m_capacity];
            m_capacity = other.m_capacity;
        }
        std::memcpy(m_buffer, other.m_buffer, sizeof(CharT) * other.m_length);
        m_length = other.m_length;
        m_buffer[m_length] = CharT(0);
        return self();
    }

    // ---- growing

    Derived& operator+=(const Derived& other) {
        if (other.m_capacity == 0) {
            return self();
        }
        appendChars(other.m_buffer, other.m_length);
        return self();
    }
    Derived& append(const CharT* text) {
        std::int32_t n = zeb::detail::textLength(text);
        if (n > 0) {
            appendChars(text, n);
        }
        return self();
    }
    Derived& appendChar(CharT c) {
        if (m_capacity < m_length + 2) {
            growKeeping(m_length + 1);
        }
        m_buffer[m_length] = c;
        ++m_length;
        m_buffer[m_length] = CharT(0);
        return self();
    }
    friend Derived operator+(const Derived& a, const Derived& b) {
        if (a.m_buffer == nullptr) {
            return Derived(b);
        }
        if (b.m_buffer == nullptr) {
            return Derived(a);
        }
        Derived result(a);
        result += b;
        return result;
    }

    // pos is clamped to 0..length.
    Derived& insert(std::int32_t pos, const Derived& other) {
        if (m_buffer == nullptr) {
            return assign(other);
        }
        if (pos < 0) {
            pos = 0;
        }
        if (pos >= m_length) {
            return *this += other;
        }
        std::int32_t n = other.m_length;
        if (other.m_buffer == nullptr || n == 0) {
            return self();
        }
        // Copy first: other may be this string.
        CharT* inserted = new CharT[n];
        std::memcpy(inserted, other.m_buffer, sizeof(CharT) * n);
        std::int32_t sum = m_length + n;
        if (m_capacity < sum + 1) {
            growKeeping(sum);
        }
        std::memmove(m_buffer + pos + n, m_buffer + pos, sizeof(CharT) * (m_length - pos + 1));
        std::memcpy(m_buffer + pos, inserted, sizeof(CharT) * n);
        delete[] inserted;
        m_length = sum;
        return self();
    }

    // Changes nothing (after an assertion) for a negative pos or count, a range beyond the
    // length or a string without buffer.
    bool remove(std::int32_t pos, std::int32_t count) {
        if (pos < 0 || count < 0 || m_buffer == nullptr ||
            static_cast<std::int64_t>(pos) + count > m_length) {
            ZEB_ASSERT_FAILED();
            return false;
        }
        std::memmove(m_buffer + pos, m_buffer + pos + count, sizeof(CharT) * (m_length - pos - count + 1));
        m_length -= count;
        return true;
    }

    // ---- parts (no buffer when nothing remains)

    Derived mid(std::int32_t start, std::int32_t count = INT32_MAX) const {
        if (start < 0) {
            start = 0;
        }
        if (count < 0) {
            count = 0;
        }
        if (start >= m_length) {
            return Derived();
        }
        if (count > m_length - start) {
            count = m_length - start;
        }
        return part(start, count);
    }
    Derived left(std::int32_t n) const {
        if (n < 0) {
            n = 0;
        }
        if (n > m_length) {
            n = m_length;
        }
        return part(0, n);
    }
    Derived right(std::int32_t n) const {
        if (n < 0) {
            n = 0;
        }
        if (n > m_length) {
            n = m_length;
        }
        return part(m_length - n, n);
    }

    // ---- searching

    // With fromEnd the last occurrence at or after start.
    bool findChar(CharT c, std::int32_t start, std::int32_t& pos, bool fromEnd = false) const {
        if (start < 0 || start >= m_length) {
            return false;
        }
        if (fromEnd) {
            for (std::int32_t i = m_length - 1; i >= start; --i) {
                if (m_buffer[i] == c) {
                    pos = i;
                    return true;
                }
            }
            return false;
        }
        for (std::int32_t i = start; i < m_length; ++i) {
            if (m_buffer[i] == c) {
                pos = i;
                return true;
            }
        }
        return false;
    }
    bool findText(const CharT* needle, std::int32_t start, std::int32_t& pos) const {
        if (needle == nullptr || start < 0 || start >= m_length) {
            return false;
        }
        std::int32_t n = zeb::detail::textLength(needle);
        for (std::int32_t i = start; i + n <= m_length; ++i) {
            if (std::memcmp(m_buffer + i, needle, sizeof(CharT) * n) == 0) {
                pos = i;
                return true;
            }
        }
        return false;
    }
    bool findText(const Derived& needle, std::int32_t start, std::int32_t& pos) const {
        return findText(needle.text(), start, pos);
    }

    // ---- editing

    void replaceChar(CharT from, CharT to) {
        for (std::int32_t i = 0; i < m_length; ++i) {
            if (m_buffer[i] == from) {
                m_buffer[i] = to;
            }
        }
    }
    // Continues after each inserted replacement, so "aaaa" with "aa" -> "a" gives "aa".
    void replaceAll(Derived search, Derived replacement) {
        std::int32_t searchLength = search.m_length;
        if (search.m_buffer == nullptr || searchLength == 0) {
            return;
        }
        std::int32_t pos = 0;
        std::int32_t found = 0;
        while (pos < m_length && findText(search, pos, found)) {
            remove(found, searchLength);
            insert(found, replacement);
            pos = found + replacement.m_length;
        }
    }
    void trimLeft(const CharT* set) {
        if (m_length == 0 || set == nullptr || set[0] == CharT(0)) {
            return;
        }
        std::int32_t n = 0;
        while (n < m_length && inSet(m_buffer[n], set)) {
            ++n;
        }
        if (n > 0) {
            remove(0, n);
        }
    }
    void trimRight(const CharT* set) {
        if (m_length == 0 || set == nullptr || set[0] == CharT(0)) {
            return;
        }
        while (m_length > 0 && inSet(m_buffer[m_length - 1], set)) {
            --m_length;
            m_buffer[m_length] = CharT(0);
        }
    }
    void makeUpper() {
        for (std::int32_t i = 0; i < m_length; ++i) {
            if (m_buffer[i] >= CharT('a') && m_buffer[i] <= CharT('z')) {
                m_buffer[i] = static_cast<CharT>(m_buffer[i] - ('a' - 'A'));
            }
        }
    }
    void makeLower() {
        for (std::int32_t i = 0; i < m_length; ++i) {
            if (m_buffer[i] >= CharT('A') && m_buffer[i] <= CharT('Z')) {
                m_buffer[i] = static_cast<CharT>(m_buffer[i] + ('a' - 'A'));
            }
        }
    }
    // True when no character is above 127.
    bool isAscii() const {
        for (std::int32_t i = 0; i < m_length; ++i) {
            if (static_cast<std::make_unsigned_t<CharT>>(m_buffer[i]) > 127) {
                return false;
            }
        }
        return true;
    }

    // ---- comparisons (by unsigned character value, "" without buffer)

    friend bool operator==(const Derived& a, const Derived& b) { return compare(a.text(), b.text()) == 0; }
    friend bool operator!=(const Derived& a, const Derived& b) { return compare(a.text(), b.text()) != 0; }
    friend bool operator<(const Derived& a, const Derived& b) { return compare(a.text(), b.text()) < 0; }
    friend bool operator==(const Derived& a, const CharT* b) {
        return compare(a.text(), b != nullptr ? b : zeb::detail::emptyText<CharT>()) == 0;
    }
    friend bool operator!=(const Derived& a, const CharT* b) { return !(a == b); }

protected:
    Derived& self() { return static_cast<Derived&>(*this); }

    // Room for n characters; the old text is lost when the buffer has to grow.
    void reserveDiscarding(std::int32_t n) {
        if (m_capacity < n + 1) {
            delete[] m_buffer;
            m_buffer = nullptr;
            m_length = m_capacity = 0;
            std::int32_t capacity = capacityFor(n);
            m_buffer = new CharT[capacity];
            m_capacity = capacity;
            m_buffer[0] = CharT(0);
        }
    }
    // Room for n characters keeping the text.
    void growKeeping(std::int32_t n) {
        if (m_capacity >= n + 1) {
            return;
        }
        std::int32_t capacity = capacityFor(n);
        CharT* buffer = new CharT[capacity];
        if (m_buffer != nullptr) {
            std::memcpy(buffer, m_buffer, sizeof(CharT) * (m_length + 1));
        } else {
            buffer[0] = CharT(0);
        }
        delete[] m_buffer;
        m_buffer = buffer;
        m_capacity = capacity;
    }
    void assignText(const CharT* text, std::int32_t n) {
        if (m_capacity < n + 1) {
            // text may point into the own buffer: copy before freeing.
            std::int32_t capacity = capacityFor(n);
            CharT* buffer = new CharT[capacity];
            std::memcpy(buffer, text, sizeof(CharT) * n);
            delete[] m_buffer;
            m_buffer = buffer;
            m_capacity = capacity;
        } else {
            std::memmove(m_buffer, text, sizeof(CharT) * n);
        }
        m_length = n;
        m_buffer[n] = CharT(0);
    }
    void appendChars(const CharT* chars, std::int32_t n) {
        std::int32_t sum = m_length + n;
        if (m_capacity < sum + 1) {
            std::int32_t capacity = capacityFor(sum);
            CharT* buffer = new CharT[capacity];
            if (m_buffer != nullptr) {
                std::memcpy(buffer, m_buffer, sizeof(CharT) * m_length);
            }
            std::memcpy(buffer + m_length, chars, sizeof(CharT) * n);
            delete[] m_buffer;
            m_buffer = buffer;
            m_capacity = capacity;
        } else {
            std::memmove(m_buffer + m_length, chars, sizeof(CharT) * n);
        }
        m_length = sum;
        m_buffer[m_length] = CharT(0);
    }
    Derived part(std::int32_t start, std::int32_t count) const {
        Derived result;
        if (count > 0) {
            result.assignText(m_buffer + start, count);
        }
        return result;
    }
    static bool inSet(CharT c, const CharT* set) {
        for (const CharT* p = set; *p != CharT(0); ++p) {
            if (*p == c) {
                return true;
            }
        }
        return false;
    }
    static int compare(const CharT* a, const CharT* b) {
        using U = std::make_unsigned_t<CharT>;
        for (;; ++a, ++b) {
            U ca = static_cast<U>(*a);
            U cb = static_cast<U>(*b);
            if (ca != cb) {
                return ca < cb ? -1 : 1;
            }
            if (ca == 0) {
                return 0;
            }
        }
    }

    CharT* m_buffer = nullptr;
    std::int32_t m_length = 0;
    std::int32_t m_capacity = 0;

    static inline CharT s_dummy = CharT(0);
    static inline CharT s_constDummy = CharT(0);
};
