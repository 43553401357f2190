#include "Base/ZEBBasic/Source/ZEBObject.h"

#include <cstring>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/ZEBText.h"

namespace zeb {

void writeUInt16LE(unsigned char* p, std::uint16_t value) {
    p[0] = static_cast<unsigned char>(value & 0xFF);
    p[1] = static_cast<unsigned char>(value >> 8);
}

std::uint16_t readUInt16LE(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (static_cast<unsigned>(p[1]) << 8));
}

void writeUInt32LE(unsigned char* p, std::uint32_t value) {
    p[0] = static_cast<unsigned char>(value & 0xFF);
    p[1] = static_cast<unsigned char>((value >> 8) & 0xFF);
    p[2] = static_cast<unsigned char>((value >> 16) & 0xFF);
    p[3] = static_cast<unsigned char>(value >> 24);
}

std::uint32_t readUInt32LE(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void writeUInt16BE(unsigned char* p, std::uint16_t value) {
    p[0] = static_cast<unsigned char>(value >> 8);
    p[1] = static_cast<unsigned char>(value & 0xFF);
}

std::uint16_t readUInt16BE(const unsigned char* p) {
    return static_cast<std::uint16_t>((static_cast<unsigned>(p[0]) << 8) | p[1]);
}

void writeUInt32BE(unsigned char* p, std::uint32_t value) {
    p[0] = static_cast<unsigned char>(value >> 24);
    p[1] = static_cast<unsigned char>((value >> 16) & 0xFF);
    p[2] = static_cast<unsigned char>((value >> 8) & 0xFF);
    p[3] = static_cast<unsigned char>(value & 0xFF);
}

std::uint32_t readUInt32BE(const unsigned char* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

void writeFloat32(unsigned char* p, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    writeUInt32LE(p, bits);
}

float readFloat32(const unsigned char* p) {
    std::uint32_t bits = readUInt32LE(p);
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

void writeFloat64(unsigned char* p, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    writeUInt32LE(p, static_cast<std::uint32_t>(bits & 0xFFFFFFFFu));
    writeUInt32LE(p + 4, static_cast<std::uint32_t>(bits >> 32));
}

double readFloat64(const unsigned char* p) {
    std::uint64_t bits =
        static_cast<std::uint64_t>(readUInt32LE(p)) | (static_cast<std::uint64_t>(readUInt32LE(p + 4)) << 32);
    double value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

void writeBool(unsigned char* p, bool value) {
    p[0] = value ? 1 : 0;
}

bool readBool(const unsigned char* p) {
    return p[0] != 0;
}

namespace {
int effectiveShift(int shift) {
    return (shift >= 1 && shift <= 7) ? shift : 0;
}
} // namespace

void insertBits(std::uint8_t& byte, std::uint8_t value, int shift, std::uint8_t mask) {
    byte = static_cast<std::uint8_t>(byte | ((value & mask) << effectiveShift(shift)));
}

std::int8_t extractSignedBits(std::uint8_t byte, int shift, std::uint8_t mask) {
    unsigned v = (static_cast<unsigned>(byte) >> effectiveShift(shift)) & mask;
    unsigned low = static_cast<unsigned>(mask) >> 1;
    if ((v & ~low & 0xFFu) != 0) {
        v |= ~static_cast<unsigned>(mask) & 0xFFu;
    }
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(v));
}

} // namespace zeb

std::int32_t ZEBObject::serialize(ZEBText&, bool) {
    ZEB_ASSERT_FAILED();
    return 0;
}

#define ZEB_PACK_CHECK(n)                                                                                    \
    if (buffer == nullptr || size < (n)) {                                                                   \
        ZEB_ASSERT_VALUE(size);                                                                              \
        return 0;                                                                                            \
    }

int ZEBObject::packUInt32(std::uint32_t& value, unsigned char* buffer, int size, bool write) {
    ZEB_PACK_CHECK(4);
    if (write) {
        zeb::writeUInt32LE(buffer, value);
    } else {
        value = zeb::readUInt32LE(buffer);
    }
    return 4;
}

int ZEBObject::packInt32(std::int32_t& value, unsigned char* buffer, int size, bool write) {
    ZEB_PACK_CHECK(4);
    if (write) {
        zeb::writeUInt32LE(buffer, static_cast<std::uint32_t>(value));
    } else {
        value = static_cast<std::int32_t>(zeb::readUInt32LE(buffer));
    }
    return 4;
}

int ZEBObject::packUInt16(std::uint16_t& value, unsigned char* buffer, int size, bool write) {
    ZEB_PACK_CHECK(2);
    if (write) {
        zeb::writeUInt16LE(buffer, value);
    } else {
        value = zeb::readUInt16LE(buffer);
    }
    return 2;
}

int ZEBObject::packInt16(std::int16_t& value, unsigned char* buffer, int size, bool write) {
    ZEB_PACK_CHECK(2);
    if (write) {
        zeb::writeUInt16LE(buffer, static_cast<std::uint16_t>(value));
    } else {
        value = static_cast<std::int16_t>(zeb::readUInt16LE(buffer));
    }
    return 2;
}

int ZEBObject::packUInt8(std::uint8_t& value, unsigned char* buffer, int size, bool write) {
    ZEB_PACK_CHECK(1);
    if (write) {
        buffer[0] = value;
    } else {
        value = buffer[0];
    }
    return 1;
}

int ZEBObject::packInt8(std::int8_t& value, unsigned char* buffer, int size, bool write) {
    ZEB_PACK_CHECK(1);
    if (write) {
        buffer[0] = static_cast<unsigned char>(value);
    } else {
        value = static_cast<std::int8_t>(buffer[0]);
    }
    return 1;
}

int ZEBObject::packBool(bool& value, unsigned char* buffer, int size, bool write) {
    ZEB_PACK_CHECK(1);
    if (write) {
        zeb::writeBool(buffer, value);
    } else {
        value = zeb::readBool(buffer);
    }
    return 1;
}

int ZEBObject::packFloat64(double& value, unsigned char* buffer, int size, bool write) {
    ZEB_PACK_CHECK(8);
    if (write) {
        zeb::writeFloat64(buffer, value);
    } else {
        value = zeb::readFloat64(buffer);
    }
    return 8;
}

int ZEBObject::packFloat32(double& value, unsigned char* buffer, int size, bool write) {
    ZEB_PACK_CHECK(4);
    if (write) {
        zeb::writeFloat32(buffer, static_cast<float>(value));
    } else {
        value = static_cast<double>(zeb::readFloat32(buffer));
    }
    return 4;
}

int ZEBObject::packLowWord(std::int32_t& value, unsigned char* buffer, int size, bool write) {
    ZEB_PACK_CHECK(2);
    if (write) {
        zeb::writeUInt16LE(buffer, static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu));
    } else {
        value = static_cast<std::int32_t>(zeb::readUInt16LE(buffer));
    }
    return 2;
}

int ZEBObject::packLowByte(std::int32_t& value, unsigned char* buffer, int size, bool write) {
    ZEB_PACK_CHECK(1);
    if (write) {
        buffer[0] = static_cast<unsigned char>(static_cast<std::uint32_t>(value) & 0xFFu);
    } else {
        value = static_cast<std::int32_t>(buffer[0]);
    }
    return 1;
}

int ZEBObject::packUInt32BigEndian(std::uint32_t& value, unsigned char* buffer, int size, bool write) {
    ZEB_PACK_CHECK(4);
    if (write) {
        zeb::writeUInt32BE(buffer, value);
    } else {
        value = zeb::readUInt32BE(buffer);
    }
    return 4;
}

int ZEBObject::packUInt16BigEndian(std::uint16_t& value, unsigned char* buffer, int size, bool write) {
    ZEB_PACK_CHECK(2);
    if (write) {
        zeb::writeUInt16BE(buffer, value);
    } else {
        value = zeb::readUInt16BE(buffer);
    }
    return 2;
}

#undef ZEB_PACK_CHECK

namespace {

// One block of n bytes through the stream; 0 when the stream took or gave nothing.
int streamBytes(unsigned char* bytes, int n, ZEBText& stream, bool write) {
    int items = write ? stream.writeBlock(bytes, n, 1) : stream.readBlock(bytes, n, 1);
    return items >= 1 ? n : 0;
}

} // namespace

int ZEBObject::streamInt32(std::int32_t& value, ZEBText& stream, bool write) {
    unsigned char bytes[4];
    if (write) {
        zeb::writeUInt32LE(bytes, static_cast<std::uint32_t>(value));
        return streamBytes(bytes, 4, stream, true);
    }
    if (streamBytes(bytes, 4, stream, false) == 0) {
        return 0;
    }
    value = static_cast<std::int32_t>(zeb::readUInt32LE(bytes));
    return 4;
}

int ZEBObject::streamInt32(std::uint32_t& value, ZEBText& stream, bool write) {
    std::int32_t temp = static_cast<std::int32_t>(value);
    int used = streamInt32(temp, stream, write);
    if (!write && used != 0) {
        value = static_cast<std::uint32_t>(temp);
    }
    return used;
}

int ZEBObject::streamInt16(std::int16_t& value, ZEBText& stream, bool write) {
    unsigned char bytes[2];
    if (write) {
        zeb::writeUInt16LE(bytes, static_cast<std::uint16_t>(value));
        return streamBytes(bytes, 2, stream, true);
    }
    if (streamBytes(bytes, 2, stream, false) == 0) {
        return 0;
    }
    value = static_cast<std::int16_t>(zeb::readUInt16LE(bytes));
    return 2;
}

int ZEBObject::streamInt8(std::int8_t& value, ZEBText& stream, bool write) {
    unsigned char bytes[1];
    if (write) {
        bytes[0] = static_cast<unsigned char>(value);
        return streamBytes(bytes, 1, stream, true);
    }
    if (streamBytes(bytes, 1, stream, false) == 0) {
        return 0;
    }
    value = static_cast<std::int8_t>(bytes[0]);
    return 1;
}

int ZEBObject::streamBool(bool& value, ZEBText& stream, bool write) {
    unsigned char bytes[1];
    if (write) {
        zeb::writeBool(bytes, value);
        return streamBytes(bytes, 1, stream, true);
    }
    if (streamBytes(bytes, 1, stream, false) == 0) {
        return 0;
    }
    value = zeb::readBool(bytes);
    return 1;
}

int ZEBObject::streamFloat64(double& value, ZEBText& stream, bool write) {
    unsigned char bytes[8];
    if (write) {
        zeb::writeFloat64(bytes, value);
        return streamBytes(bytes, 8, stream, true);
    }
    if (streamBytes(bytes, 8, stream, false) == 0) {
        return 0;
    }
    value = zeb::readFloat64(bytes);
    return 8;
}

int ZEBObject::streamFloat32(double& value, ZEBText& stream, bool write) {
    unsigned char bytes[4];
    if (write) {
        zeb::writeFloat32(bytes, static_cast<float>(value));
        return streamBytes(bytes, 4, stream, true);
    }
    if (streamBytes(bytes, 4, stream, false) == 0) {
        return 0;
    }
    value = static_cast<double>(zeb::readFloat32(bytes));
    return 4;
}
