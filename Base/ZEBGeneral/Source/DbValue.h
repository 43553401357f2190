#pragma once

#include <cstdint>
#include <cstring>

#include "Base/ZEBGeneral/Source/DataBaseTableItem.h"

// One element of a database item as a typed value: the type code and the element's bytes
// (little-endian; 8 for double, 4 for the other types, for text items a chunk of 4 8-bit or
// 2 16-bit characters).
class DbValue {
public:
    DbValue() = default;

    static DbValue ofLong(std::int32_t v) { return make(DBT_LONG, v); }
    static DbValue ofFloat(float v) { return make(DBT_FLOAT, v); }
    static DbValue ofBool(bool v) { return make(DBT_BOOL, static_cast<std::int32_t>(v ? 1 : 0)); }
    static DbValue ofWord(std::uint16_t v) { return make(DBT_WORD, static_cast<std::uint32_t>(v)); }
    static DbValue ofDWord(std::uint32_t v) { return make(DBT_DWORD, v); }
    static DbValue ofDouble(double v) { return make(DBT_DOUBLE, v); }
    // An element of the given type from its raw bytes (elementSize of the type).
    static DbValue ofBytes(std::int32_t type, const void* bytes) {
        DbValue value;
        value.m_type = type;
        std::memcpy(value.m_bytes, bytes, static_cast<std::size_t>(value.size()));
        return value;
    }

    std::int32_t type() const { return m_type; }
    // Bytes of the element.
    std::int32_t size() const { return m_type == DBT_DOUBLE ? 8 : 4; }
    const unsigned char* bytes() const { return m_bytes; }

    // The value as a number (texts: 0).
    double toDouble() const {
        switch (m_type) {
        case DBT_LONG:
        case DBT_BOOL:
            return get<std::int32_t>();
        case DBT_FLOAT:
            return get<float>();
        case DBT_WORD:
        case DBT_DWORD:
            return get<std::uint32_t>();
        case DBT_DOUBLE:
            return get<double>();
        default:
            return 0;
        }
    }

    bool operator==(const DbValue& other) const {
        return m_type == other.m_type &&
               std::memcmp(m_bytes, other.m_bytes, static_cast<std::size_t>(size())) == 0;
    }

    template <class T> T get() const {
        T value{};
        std::memcpy(&value, m_bytes, sizeof(T));
        return value;
    }

private:
    template <class T> static DbValue make(std::int32_t type, T v) {
        DbValue value;
        value.m_type = type;
        std::memcpy(value.m_bytes, &v, sizeof(T));
        return value;
    }

    std::int32_t m_type = DBT_UNKNOWN;
    unsigned char m_bytes[8] = {};
};
