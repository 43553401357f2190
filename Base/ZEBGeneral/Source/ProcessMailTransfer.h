#pragma once

#include <cstdint>

#include "Base/ZEBGeneral/Source/CanIdentity.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"

// Process mail between nodes travels on net 0 in three kinds of frames.
namespace processmail {
inline constexpr std::uint16_t kNet = 0;
inline constexpr std::uint16_t kHeaderFunction = 8;
inline constexpr std::uint16_t kDataFunction = 9;
inline constexpr std::uint16_t kAckFunction = 10;
inline constexpr int kSegmentBytes = 7;
inline constexpr std::uint8_t kAckHeaderAccepted = 0x03;
inline constexpr std::uint8_t kAckMailAccepted = 0x01;
inline constexpr std::uint8_t kAckRefused = 0x00;
} // namespace processmail

// The acknowledgement byte: bit 0 accepted, bit 1 header acknowledgement, bits 7-2 a
// counter that is always sent as 0.
struct ProcessMailAck {
    std::uint8_t accepted = 0;
    std::uint8_t counter = 0;
    std::uint8_t header = 0;

    std::uint8_t pack() const;
    void unpack(std::uint8_t byte);
};

// One mail in transfer and the count of its body bytes already sent or received.
class ProcessMailTransfer {
public:
    ProcessMailTransfer() : m_mail(-2, 0) {}

    ZEBMail& mail() { return m_mail; }
    std::int32_t count() const { return m_count; }
    void resetCount() { m_count = 0; }

    // The 8-byte header frame of the mail: length, 12-bit process ids, 4-bit hardware units
    // and instances, 16-bit message id (values outside the ranges lose their upper bits).
    void packHeader(std::uint8_t out[8]) const;
    // The mail's header from a header frame, each field sign-extended; position = length,
    // count 0.
    void unpackHeader(const std::uint8_t in[8]);
    bool more() const { return m_count < m_mail.getLength(); }
    // The next segment's body bytes (at most 7); returns how many.
    int takeSegment(std::uint8_t* out);
    // Stores the bytes still missing (at most 7) from the segment; returns how many.
    int putSegment(const std::uint8_t* in, int available);

private:
    ZEBMail m_mail;
    std::int32_t m_count = 0;
};

// Sign extension of a field of the header frame.
std::int32_t signExtend(std::uint32_t value, int bits);
