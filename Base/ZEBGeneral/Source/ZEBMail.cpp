#include "Base/ZEBGeneral/Source/ZEBMail.h"

#include <cstring>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/ZEBStringUC.h"
#include "Base/ZEBGeneral/Source/OwnNode.h"

ZEBMail::ZEBMail() {
    reset(-2, 0);
}

ZEBMail::ZEBMail(std::int32_t processId, std::int32_t instance) {
    reset(processId, instance);
}

void ZEBMail::reset(std::int32_t processId, std::int32_t instance) {
    reset(processId, instance, ownNodeNumber());
}

void ZEBMail::reset(std::int32_t processId, std::int32_t instance, std::int32_t hardwareUnit) {
    m_senderProcessId = processId;
    m_senderInstance = instance;
    m_senderHardwareUnit = hardwareUnit;
    m_position = 0;
}

void ZEBMail::setReceiver(std::int32_t processId, std::int32_t instance) {
    setReceiver(processId, instance, ownNodeNumber());
}

void ZEBMail::setReceiver(std::int32_t processId, std::int32_t instance, std::int32_t hardwareUnit) {
    m_receiverProcessId = processId;
    m_receiverInstance = instance;
    m_receiverHardwareUnit = hardwareUnit;
    m_length = m_position;
}

void ZEBMail::setHeader(std::int32_t length, std::int32_t senderProcessId, std::int32_t receiverProcessId,
                        std::int32_t senderInstance, std::int32_t receiverInstance,
                        std::int32_t senderHardwareUnit, std::int32_t receiverHardwareUnit,
                        std::int32_t messageId) {
    m_length = length;
    m_senderProcessId = senderProcessId;
    m_receiverProcessId = receiverProcessId;
    m_senderInstance = senderInstance;
    m_receiverInstance = receiverInstance;
    m_senderHardwareUnit = senderHardwareUnit;
    m_receiverHardwareUnit = receiverHardwareUnit;
    m_messageId = messageId;
    m_position = length;
}

ProcessIdent ZEBMail::getSender() const {
    return ProcessIdent(m_senderProcessId, m_senderInstance, m_senderHardwareUnit);
}

ProcessIdent ZEBMail::getReceiver() const {
    return ProcessIdent(m_receiverProcessId, m_receiverInstance, m_receiverHardwareUnit);
}

namespace {
// A header that came from another node may carry any length or offset: the checks are
// done in 64 bits so that no sum can wrap into the body.
bool inBody(long long count, long long offset) {
    return count >= 0 && offset >= 0 && count + offset <= ZEBMail::kBodySize;
}
} // namespace

void ZEBMail::readBytes(int count, void* destination, int offset) const {
    if (!inBody(count, offset)) {
        ZEB_ASSERT_FAILED();
        return;
    }
    std::memcpy(destination, m_body + offset, static_cast<std::size_t>(count));
}

void ZEBMail::writeBytes(int count, const void* source, int offset) {
    if (!inBody(count, offset)) {
        ZEB_ASSERT_FAILED();
        return;
    }
    std::memcpy(m_body + offset, source, static_cast<std::size_t>(count));
    m_position = offset + count;
}

bool ZEBMail::fits(int width, int line) {
    if (inBody(width, m_position)) {
        return true;
    }
    AssertHandler::instance().assertFailed(__FILE__, line);
    return false;
}

void ZEBMail::putLE(std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i) {
        m_body[m_position++] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

std::uint64_t ZEBMail::getLE(int width) {
    std::uint64_t value = 0;
    for (int i = 0; i < width; ++i) {
        value |= static_cast<std::uint64_t>(m_body[m_position++]) << (8 * i);
    }
    return value;
}

void ZEBMail::writeBool(bool b) {
    if (fits(1, __LINE__)) {
        putLE(b ? 1 : 0, 1);
    }
}

void ZEBMail::writeUInt8(std::uint8_t v) {
    if (fits(1, __LINE__)) {
        putLE(v, 1);
    }
}

void ZEBMail::writeInt16(std::int16_t v) {
    if (fits(2, __LINE__)) {
        putLE(static_cast<std::uint16_t>(v), 2);
    }
}

void ZEBMail::writeInt32(std::int32_t v) {
    if (fits(4, __LINE__)) {
        putLE(static_cast<std::uint32_t>(v), 4);
    }
}

bool ZEBMail::readBool() {
    return fits(1, __LINE__) ? getLE(1) != 0 : false;
}

std::uint8_t ZEBMail::readUInt8() {
    return fits(1, __LINE__) ? static_cast<std::uint8_t>(getLE(1)) : 0;
}

std::uint16_t ZEBMail::readUInt16() {
    return fits(2, __LINE__) ? static_cast<std::uint16_t>(getLE(2)) : 0;
}

std::int32_t ZEBMail::readInt32() {
    return fits(4, __LINE__) ? static_cast<std::int32_t>(static_cast<std::uint32_t>(getLE(4))) : 0;
}

void ZEBMail::writeDouble(double v) {
    if (fits(8, __LINE__)) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        putLE(bits, 8);
    }
}

double ZEBMail::readDouble() {
    if (!fits(8, __LINE__)) {
        return 0.0;
    }
    std::uint64_t bits = getLE(8);
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

float ZEBMail::readFloat() {
    if (!fits(4, __LINE__)) {
        return 0.0f;
    }
    std::uint32_t bits = static_cast<std::uint32_t>(getLE(4));
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

void ZEBMail::writeFloat(float v) {
    if (fits(4, __LINE__)) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        putLE(bits, 4);
    }
}

void ZEBMail::writeUShort(std::uint16_t v) {
    if (fits(2, __LINE__)) {
        putLE(v, 2);
    }
}

std::uint16_t ZEBMail::readUShort() {
    return fits(2, __LINE__) ? static_cast<std::uint16_t>(getLE(2)) : 0;
}

void ZEBMail::writeULong(std::uint32_t v) {
    if (fits(4, __LINE__)) {
        putLE(v, 4);
    }
}

std::uint32_t ZEBMail::readULong() {
    return fits(4, __LINE__) ? static_cast<std::uint32_t>(getLE(4)) : 0;
}

void ZEBMail::writeString(const ZEBStringUC& text) {
    if (m_position < 0 || m_position > kBodySize) {
        ZEB_ASSERT_FAILED();
        return;
    }
    // pack is not const in the text class; it only reads the text when writing.
    int used = const_cast<ZEBStringUC&>(text).pack(m_body + m_position, kBodySize - m_position, true);
    if (used > 0 && used <= kBodySize - m_position) {
        m_position += used;
    }
}

void ZEBMail::readString(ZEBStringUC& text) {
    if (m_position < 0 || m_position > kBodySize) {
        ZEB_ASSERT_FAILED();
        return;
    }
    int used = text.pack(m_body + m_position, kBodySize - m_position, false);
    if (used > 0 && used <= kBodySize - m_position) {
        m_position += used;
    }
}
