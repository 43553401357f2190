#pragma once

#include <cstdint>
#include <type_traits>

class ZEBText;

// Root of the framework's value classes. An object turns itself into bytes in two ways:
// written to a byte stream (serialize) or packed into a caller's buffer (pack). The
// helpers below give every primitive value its one fixed byte layout (little-endian unless
// named otherwise); mails, NV-RAM images and stored data objects are built from them.
//
// A buffer helper given a size too small for its value raises an assertion and returns 0
// without touching value or buffer, so callers that add up results see a short total.
class ZEBObject {
public:
    virtual ~ZEBObject() = default;

    // Bytes written or read; the base raises an assertion and returns 0.
    virtual std::int32_t serialize(ZEBText& stream, bool write);
    // Bytes used.
    virtual int pack(unsigned char* buffer, int size, bool write) = 0;

    static int packUInt32(std::uint32_t& value, unsigned char* buffer, int size, bool write);
    static int packInt32(std::int32_t& value, unsigned char* buffer, int size, bool write);
    static int packUInt16(std::uint16_t& value, unsigned char* buffer, int size, bool write);
    static int packInt16(std::int16_t& value, unsigned char* buffer, int size, bool write);
    static int packUInt8(std::uint8_t& value, unsigned char* buffer, int size, bool write);
    static int packInt8(std::int8_t& value, unsigned char* buffer, int size, bool write);
    static int packBool(bool& value, unsigned char* buffer, int size, bool write);
    static int packFloat64(double& value, unsigned char* buffer, int size, bool write);
    // A double carried as an IEEE single; read back widened.
    static int packFloat32(double& value, unsigned char* buffer, int size, bool write);
    // Low 16 / 8 bits; read back zero-extended.
    static int packLowWord(std::int32_t& value, unsigned char* buffer, int size, bool write);
    static int packLowByte(std::int32_t& value, unsigned char* buffer, int size, bool write);
    static int packUInt32BigEndian(std::uint32_t& value, unsigned char* buffer, int size, bool write);
    static int packUInt16BigEndian(std::uint16_t& value, unsigned char* buffer, int size, bool write);

    // Enumerations and other 32-bit values, through a temporary and packInt32.
    template <class T> static int packAs32(T& value, unsigned char* buffer, int size, bool write) {
        static_assert(std::is_enum_v<T> || std::is_integral_v<T>, "32-bit value expected");
        std::int32_t temp = static_cast<std::int32_t>(value);
        int used = packInt32(temp, buffer, size, write);
        if (!write && used != 0) {
            value = static_cast<T>(temp);
        }
        return used;
    }

    // Stream helpers, same layouts. Writing puts one block of the value's size; reading
    // takes one block and leaves the value unchanged (result 0) when that fails.
    static int streamInt32(std::int32_t& value, ZEBText& stream, bool write);
    static int streamInt32(std::uint32_t& value, ZEBText& stream, bool write);
    static int streamInt16(std::int16_t& value, ZEBText& stream, bool write);
    static int streamInt8(std::int8_t& value, ZEBText& stream, bool write);
    static int streamBool(bool& value, ZEBText& stream, bool write);
    static int streamFloat64(double& value, ZEBText& stream, bool write);
    static int streamFloat32(double& value, ZEBText& stream, bool write);
};

namespace zeb {

// Raw byte helpers for protocol frames: no length check, any alignment.
void writeUInt16LE(unsigned char* p, std::uint16_t value);
std::uint16_t readUInt16LE(const unsigned char* p);
void writeUInt32LE(unsigned char* p, std::uint32_t value);
std::uint32_t readUInt32LE(const unsigned char* p);
void writeUInt16BE(unsigned char* p, std::uint16_t value);
std::uint16_t readUInt16BE(const unsigned char* p);
void writeUInt32BE(unsigned char* p, std::uint32_t value);
std::uint32_t readUInt32BE(const unsigned char* p);
void writeFloat32(unsigned char* p, float value);
float readFloat32(const unsigned char* p);
void writeFloat64(unsigned char* p, double value);
double readFloat64(const unsigned char* p);
void writeBool(unsigned char* p, bool value);
bool readBool(const unsigned char* p);

// ORs (value & mask) << shift into the byte (the field is not cleared first); a shift
// outside 1..7 means no shift.
void insertBits(std::uint8_t& byte, std::uint8_t value, int shift, std::uint8_t mask);
// The field (byte >> shift) & mask, sign-extended from its top bit.
std::int8_t extractSignedBits(std::uint8_t byte, int shift, std::uint8_t mask);

} // namespace zeb
