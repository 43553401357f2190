#include "Base/ZEBGeneral/Source/CANLogProcess.h"

#include "Base/ZEBGeneral/Source/ZEBMail.h"

CANLogProcess::CANLogProcess(std::int32_t processId)
    : ZEBProcess(processId, kPriority, kStackSize, kMailboxLength, kName) {
    registerCanLogReceiver(processIdent());
}

void CANLogProcess::run() {
    for (;;) {
        ZEBMail mail;
        waitMail(mail);
        handle(mail);
    }
}

void CANLogProcess::handle(ZEBMail& mail) {
    if (mail.getMsgId() != zeb::can::ZEBDDCanMailWithTime::kMessageId) {
        return;
    }
    zeb::can::ZEBDDCanMailWithTime message;
    message.fromMail(mail);
    const std::uint16_t net = message.netNumber();
    if (net >= kNets) {
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_counts[net];
    m_last[net] = message.record();
}

std::uint32_t CANLogProcess::recordCount(std::uint16_t net) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return net < kNets ? m_counts[net] : 0;
}

bool CANLogProcess::lastRecord(std::uint16_t net, zeb::can::DDCanMailWithTime& record) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (net >= kNets || m_counts[net] == 0) {
        return false;
    }
    record = m_last[net];
    return true;
}
