#pragma once

// One object through the binary archive by a pointer to it, as the nodes pass objects on
// (no archive header and no code conversion: flags 3), and the bytes a test expects of it.

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include "Base/ZEBBasic/Source/serialization/BinaryInputArchive.h"
#include "Base/ZEBBasic/Source/serialization/BinaryOutputArchive.h"

namespace zeb::test {

// The bytes of the object the pointer leads to (two bytes for a null pointer).
template <class T> std::string writePointer(T* pObject) {
    std::ostringstream out;
    {
        zeb::serialization::BinaryOutputArchive archive(out, 3);
        zeb::serialization::IOutputArchive& ar = archive;
        ar << pObject;
    }
    return out.str();
}

// The object read back; the caller owns it. Null when a null pointer was written.
template <class T> T* readPointer(const std::string& bytes) {
    std::istringstream in(bytes);
    zeb::serialization::BinaryInputArchive archive(in, 3);
    zeb::serialization::IInputArchive& ar = archive;
    T* pObject = nullptr;
    ar >> pObject;
    return pObject;
}

// Expected archive bytes, built item by item, little-endian.
class ArchiveBytes {
public:
    ArchiveBytes& u8(std::uint8_t v) {
        m_bytes.push_back(static_cast<char>(v));
        return *this;
    }
    ArchiveBytes& u16(std::uint16_t v) { return u8(v & 0xff).u8(v >> 8); }
    ArchiveBytes& u32(std::uint32_t v) { return u16(v & 0xffff).u16(v >> 16); }
    ArchiveBytes& i32(std::int32_t v) { return u32(static_cast<std::uint32_t>(v)); }
    ArchiveBytes& u64(std::uint64_t v) {
        return u32(static_cast<std::uint32_t>(v)).u32(static_cast<std::uint32_t>(v >> 32));
    }
    ArchiveBytes& raw(const std::string& bytes) {
        m_bytes += bytes;
        return *this;
    }
    // A class name: 32-bit length, then the characters.
    ArchiveBytes& key(const std::string& text) {
        return u32(static_cast<std::uint32_t>(text.size())).raw(text);
    }
    // First pointer to an object of a new, tracked class with its key: class id, key,
    // tracking flag 1, version 0, object id.
    ArchiveBytes& newPointer(std::uint16_t classId, const std::string& k, std::uint32_t objectId) {
        return u16(classId).key(k).u8(1).u32(0).u32(objectId);
    }
    // First pointer whose static type is the object's own class: the class is known from
    // the pointer type, so no key travels.
    ArchiveBytes& newPointerOfStaticClass(std::uint16_t classId, std::uint32_t objectId) {
        return u16(classId).u8(1).u32(0).u32(objectId);
    }
    // The empty part of an interface: class information only (tracking flag 0, version 0),
    // no object id.
    ArchiveBytes& interfacePart() { return u8(0).u32(0); }
    // The Event part of the first event written: class information, object id, event id,
    // priority, then the time stamp (class information, object id, ticks, rate, base).
    ArchiveBytes& eventPart(std::int32_t id, std::int32_t priority, std::uint32_t objectId,
                            std::uint64_t ticks, std::uint32_t rate, std::int32_t base) {
        return u8(1)
            .u32(0)
            .u32(objectId)
            .i32(id)
            .i32(priority)
            .u8(1)
            .u32(0)
            .u32(objectId + 1)
            .u64(ticks)
            .u32(rate)
            .i32(base);
    }
    const std::string& str() const { return m_bytes; }

private:
    std::string m_bytes;
};

// The bytes as two hex digits each, for failure messages that show where they differ.
inline std::string hex(const std::string& bytes) {
    std::string out;
    char buffer[4];
    for (unsigned char c : bytes) {
        std::snprintf(buffer, sizeof buffer, "%02x ", c);
        out += buffer;
    }
    return out;
}

} // namespace zeb::test
