#include "Base/ZEBGeneral/Source/CanIdentity.h"

#include <cstring>

#include "Base/ZEBGeneral/Source/ZEBMail.h"

namespace {
void put16(unsigned char* p, std::uint16_t v) {
    p[0] = static_cast<unsigned char>(v & 0xFF);
    p[1] = static_cast<unsigned char>(v >> 8);
}
std::uint16_t get16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
} // namespace

void packCanMail(const CanMailRecord& record, unsigned char* buffer) {
    put16(buffer, record.identity.net);
    put16(buffer + 2, record.identity.functionCode);
    buffer[4] = record.identity.broadcast ? 1 : 0;
    buffer[5] = buffer[6] = buffer[7] = 0;
    const auto module = static_cast<std::uint32_t>(record.identity.module);
    for (int i = 0; i < 4; ++i) {
        buffer[8 + i] = static_cast<unsigned char>((module >> (8 * i)) & 0xFF);
    }
    put16(buffer + 12, record.length);
    std::memcpy(buffer + 14, record.data, 8);
}

void unpackCanMail(const unsigned char* buffer, CanMailRecord& record) {
    record.identity.net = get16(buffer);
    record.identity.functionCode = get16(buffer + 2);
    record.identity.broadcast = buffer[4] != 0;
    std::uint32_t module = 0;
    for (int i = 0; i < 4; ++i) {
        module |= static_cast<std::uint32_t>(buffer[8 + i]) << (8 * i);
    }
    record.identity.module = static_cast<std::int32_t>(module);
    record.length = get16(buffer + 12);
    std::memcpy(record.data, buffer + 14, 8);
}

void writeCanMail(ZEBMail& mail, const CanMailRecord& record) {
    unsigned char packed[kCanMailPackedSize];
    packCanMail(record, packed);
    mail.resetPosition();
    mail.setMsgId(kCanProcessMailId);
    for (unsigned char byte : packed) {
        mail.writeUInt8(byte);
    }
}

bool readCanMail(const ZEBMail& mail, CanMailRecord& record) {
    if (mail.getMsgId() != kCanProcessMailId || mail.getLength() < kCanMailPackedSize) {
        return false;
    }
    unpackCanMail(mail.body(), record);
    return true;
}
