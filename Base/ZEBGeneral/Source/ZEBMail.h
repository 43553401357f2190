#pragma once

#include <cstddef>
#include <cstdint>

#include "Base/ZEBBasic/Source/ProcessIdent.h"

class ZEBStringUC;

// The fixed-size process mail: a 32-byte header naming sender, receiver and message id and
// a 200-byte body of typed values packed without gaps, little-endian. Mailboxes copy the
// first 232 bytes (the mail image); the read/write position behind it stays with the
// owner. A mail is a plain value owned by one thread at a time.
class ZEBMail {
public:
    static constexpr int kBodySize = 200;
    static constexpr int kMailSize = 232;

    static constexpr int mailSize() { return kMailSize; }

    // Sender = (-2, 0, own node number); position 0.
    ZEBMail();
    // Sender = (processId, instance, own node number); position 0.
    ZEBMail(std::int32_t processId, std::int32_t instance);

    void reset(std::int32_t processId, std::int32_t instance);
    void reset(std::int32_t processId, std::int32_t instance, std::int32_t hardwareUnit);

    // Stamps the receiver and takes the current position as the data length.
    void setReceiver(std::int32_t processId, std::int32_t instance);
    void setReceiver(std::int32_t processId, std::int32_t instance, std::int32_t hardwareUnit);

    // Used when a header arrives from another node: every header word, position = length.
    void setHeader(std::int32_t length, std::int32_t senderProcessId, std::int32_t receiverProcessId,
                   std::int32_t senderInstance, std::int32_t receiverInstance,
                   std::int32_t senderHardwareUnit, std::int32_t receiverHardwareUnit,
                   std::int32_t messageId);

    ProcessIdent getSender() const;
    ProcessIdent getReceiver() const;
    std::int32_t getMsgId() const { return m_messageId; }
    void setMsgId(std::int32_t id) { m_messageId = id; }
    std::int32_t getLength() const { return m_length; }
    std::int32_t getPosition() const { return m_position; }
    void resetPosition() { m_position = 0; }

    // Raw access at a body offset; the position is neither checked nor used by readBytes.
    void readBytes(int count, void* destination, int offset) const;
    void writeBytes(int count, const void* source, int offset);

    void writeBool(bool b);
    void writeUInt8(std::uint8_t v);
    void writeInt16(std::int16_t v);
    void writeUInt16(std::uint16_t v) { writeInt16(static_cast<std::int16_t>(v)); }
    void writeInt32(std::int32_t v);
    void writeUInt32(std::uint32_t v) { writeInt32(static_cast<std::int32_t>(v)); }
    void writeDouble(double v);
    void writeFloat(float v);
    void writeUShort(std::uint16_t v);
    void writeULong(std::uint32_t v);

    bool readBool();
    std::uint8_t readUInt8();
    std::uint16_t readUInt16();
    std::int16_t readInt16() { return static_cast<std::int16_t>(readUInt16()); }
    std::int32_t readInt32();
    std::uint32_t readUInt32() { return static_cast<std::uint32_t>(readInt32()); }
    double readDouble();
    float readFloat();
    std::uint16_t readUShort();
    std::uint32_t readULong();

    void writeString(const ZEBStringUC& text);
    void readString(ZEBStringUC& text);

    // The 232-byte image that mailboxes and the CAN header frame carry.
    const void* image() const { return this; }
    void* image() { return this; }
    const std::uint8_t* body() const { return m_body; }

private:
    // Checks position + width against the body; on overflow reports at the caller's line
    // and the access is skipped (reads give 0).
    bool fits(int width, int line);
    void putLE(std::uint64_t value, int width);
    std::uint64_t getLE(int width);

    std::int32_t m_length = 0;
    std::int32_t m_senderProcessId = -2;
    std::int32_t m_senderInstance = 0;
    std::int32_t m_senderHardwareUnit = 0;
    std::int32_t m_receiverProcessId = 0;
    std::int32_t m_receiverInstance = 0;
    std::int32_t m_receiverHardwareUnit = 0;
    std::int32_t m_messageId = 0;
    std::uint8_t m_body[kBodySize] = {};
    std::int32_t m_position = 0;

    friend struct ZEBMailLayout;
};

// The image offsets are an external format (mailboxes, CAN header frames).
struct ZEBMailLayout {
    static constexpr std::size_t length = offsetof(ZEBMail, m_length);
    static constexpr std::size_t senderProcessId = offsetof(ZEBMail, m_senderProcessId);
    static constexpr std::size_t receiverProcessId = offsetof(ZEBMail, m_receiverProcessId);
    static constexpr std::size_t messageId = offsetof(ZEBMail, m_messageId);
    static constexpr std::size_t body = offsetof(ZEBMail, m_body);
    static constexpr std::size_t position = offsetof(ZEBMail, m_position);
};
static_assert(ZEBMailLayout::length == 0 && ZEBMailLayout::senderProcessId == 4);
static_assert(ZEBMailLayout::receiverProcessId == 16 && ZEBMailLayout::messageId == 28);
static_assert(ZEBMailLayout::body == 32 && ZEBMailLayout::position == ZEBMail::kMailSize);
