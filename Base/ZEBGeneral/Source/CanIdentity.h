#pragma once

#include <cstddef>
#include <cstdint>

class ZEBMail;

// The addressing part of a CAN message: net, CAN function code, broadcast flag and module.
// An 11-bit identifier is function code * 128 + the module's node identifier on the net.
struct CanIdentity {
    std::uint16_t net = 0;
    std::uint16_t functionCode = 0;
    bool broadcast = false;
    std::int32_t module = -1;
};

// What registered receivers of the CAN layer get in their mailboxes: the identity, the
// length and up to 8 data bytes, as a fixed 28-byte record (the CAN-mail slot size).
struct CanMailRecord {
    CanIdentity identity;
    std::uint16_t length = 0;
    std::uint8_t data[8] = {};
    std::uint8_t reserved[6] = {};
};

inline constexpr int kCanMailSize = 28;
static_assert(sizeof(CanMailRecord) == kCanMailSize);

// The 22-byte packed form of a CAN mail inside a process mail (message id -4): net,
// function code (16-bit each), broadcast, three zero bytes, module (32-bit), length
// (16-bit), 8 data bytes, little-endian.
inline constexpr std::int32_t kCanProcessMailId = -4;
inline constexpr int kCanMailPackedSize = 22;
void packCanMail(const CanMailRecord& record, unsigned char* buffer);
void unpackCanMail(const unsigned char* buffer, CanMailRecord& record);
// The process mail of one CAN mail: id -4, the packed form as body (position advanced).
void writeCanMail(ZEBMail& mail, const CanMailRecord& record);
// False when the mail is not a CAN mail or its body is too short.
bool readCanMail(const ZEBMail& mail, CanMailRecord& record);
