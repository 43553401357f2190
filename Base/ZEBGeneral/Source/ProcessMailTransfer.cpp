#include "Base/ZEBGeneral/Source/ProcessMailTransfer.h"

#include <algorithm>

std::uint8_t ProcessMailAck::pack() const {
    std::uint8_t byte = static_cast<std::uint8_t>((accepted != 0 ? 1 : 0) | (header != 0 ? 2 : 0));
    if (counter != 0) {
        byte = static_cast<std::uint8_t>(byte | 0x04);
    }
    return byte;
}

void ProcessMailAck::unpack(std::uint8_t byte) {
    accepted = byte & 0x01;
    header = (byte >> 1) & 0x01;
    counter = (byte >> 2) & 0x3F;
}

std::int32_t signExtend(std::uint32_t value, int bits) {
    const std::uint32_t mask = (1u << bits) - 1u;
    value &= mask;
    if ((value & (1u << (bits - 1))) != 0) {
        return static_cast<std::int32_t>(value) - static_cast<std::int32_t>(1u << bits);
    }
    return static_cast<std::int32_t>(value);
}

void ProcessMailTransfer::packHeader(std::uint8_t out[8]) const {
    const ProcessIdent sender = m_mail.getSender();
    const ProcessIdent receiver = m_mail.getReceiver();
    const auto s = static_cast<std::uint32_t>(sender.processId());
    const auto r = static_cast<std::uint32_t>(receiver.processId());
    const auto id = static_cast<std::uint32_t>(m_mail.getMsgId());
    out[0] = static_cast<std::uint8_t>(m_mail.getLength());
    out[1] = static_cast<std::uint8_t>((((r >> 8) & 0x0F) << 4) | ((s >> 8) & 0x0F));
    out[2] = static_cast<std::uint8_t>(s & 0xFF);
    out[3] = static_cast<std::uint8_t>(r & 0xFF);
    out[4] = static_cast<std::uint8_t>(((static_cast<std::uint32_t>(sender.hardwareUnit()) & 0x0F) << 4) |
                                       (static_cast<std::uint32_t>(sender.instance()) & 0x0F));
    out[5] = static_cast<std::uint8_t>(((static_cast<std::uint32_t>(receiver.hardwareUnit()) & 0x0F) << 4) |
                                       (static_cast<std::uint32_t>(receiver.instance()) & 0x0F));
    out[6] = static_cast<std::uint8_t>((id >> 8) & 0xFF);
    out[7] = static_cast<std::uint8_t>(id & 0xFF);
}

void ProcessMailTransfer::unpackHeader(const std::uint8_t in[8]) {
    const std::int32_t sender = signExtend((static_cast<std::uint32_t>(in[1] & 0x0F) << 8) | in[2], 12);
    const std::int32_t receiver = signExtend((static_cast<std::uint32_t>(in[1] >> 4) << 8) | in[3], 12);
    const std::int32_t senderUnit = signExtend(in[4] >> 4, 4);
    const std::int32_t senderInstance = signExtend(in[4] & 0x0F, 4);
    const std::int32_t receiverUnit = signExtend(in[5] >> 4, 4);
    const std::int32_t receiverInstance = signExtend(in[5] & 0x0F, 4);
    const std::int32_t messageId = signExtend((static_cast<std::uint32_t>(in[6]) << 8) | in[7], 16);
    m_mail.setHeader(in[0], sender, receiver, senderInstance, receiverInstance, senderUnit, receiverUnit,
                     messageId);
    m_count = 0;
}

int ProcessMailTransfer::takeSegment(std::uint8_t* out) {
    const int n = std::min(processmail::kSegmentBytes, m_mail.getLength() - m_count);
    if (n <= 0) {
        return 0;
    }
    m_mail.readBytes(n, out, m_count);
    m_count += n;
    return n;
}

int ProcessMailTransfer::putSegment(const std::uint8_t* in, int available) {
    // Never past the body, whatever length the header claimed.
    const int room = std::min(m_mail.getLength(), ZEBMail::kBodySize) - m_count;
    const int n = std::min({processmail::kSegmentBytes, room, available});
    if (n <= 0) {
        return 0;
    }
    m_mail.writeBytes(n, in, m_count);
    m_count += n;
    return n;
}
