#include "Base/ZEBGeneral/Source/ProcessMailSender.h"

#include <cstring>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/ConsolePrint.h"
#include "Base/ZEBBasic/Source/GlobalModuleInfo.h"
#include "Base/ZEBGeneral/Source/Exception/GlobalSafetyActuationConfigurationProvider.h"
#include "Base/ZEBGeneral/Source/ICan.h"
#include "Base/ZEBGeneral/Source/MailServer.h"
#include "Base/ZEBGeneral/Source/OsShell.h"
#include "Base/ZEBGeneral/Source/ProcessMap.h"
#include "Base/ZEBGeneral/Source/UnitStatusCollection.h"
#include "Base/ZEBGeneral/Source/ZEBStopWatch.h"

namespace {
zeb::IModuleInfo& moduleInfo() {
    return zeb::GlobalModuleInfo::instance().moduleInfo();
}
} // namespace

ProcessMailSender::ProcessMailSender(std::uint32_t ackTimeoutMs)
    : Task(nullptr, zeb::exception::GlobalSafetyActuationConfigurationProvider::instance().getConfiguration(),
           &zeb::hw::OsShell::instance()),
      m_ownModule(moduleInfo().ownModuleNumber()), m_ackTimeoutMs(ackTimeoutMs) {
    oshCreateMailbox(m_queue, ZEBMail::kMailSize, kQueueSlots, "MailboxMbx");
    MailServer::instance()->setRemoteMailBox(m_queue);
    registerTask(static_cast<std::uint32_t>(
        osShell()->createProcess("ProcessMailSender", &Task::taskEntry, kPriority, kStackSize, this)));
    oshCreateMailbox(m_mailbox, kCanMailSize, kAckSlots, "ProcessMailSenderMbx");
    ICan::registerReceiver(m_mailbox,
                           CanIdentity{processmail::kNet, processmail::kAckFunction, false, m_ownModule});
}

void ProcessMailSender::sendFrame(std::uint16_t functionCode, const std::uint8_t* data, int length) {
    CanMailRecord frame;
    frame.identity = CanIdentity{processmail::kNet, functionCode, false, m_ownModule};
    frame.length = static_cast<std::uint16_t>(length);
    std::memcpy(frame.data, data, static_cast<std::size_t>(length));
    ICan::sendMail(frame, false);
}

void ProcessMailSender::drainAcks() {
    CanMailRecord stale;
    while (oshTryReceiveMail(m_mailbox, &stale)) {
    }
}

bool ProcessMailSender::waitAck(std::uint8_t expectedCounter, bool headerPhase) {
    ZEBStopWatch watch;
    watch.start(true);
    for (;;) {
        const std::int32_t elapsed = watch.elapsedMs();
        const std::uint32_t left = elapsed >= static_cast<std::int32_t>(m_ackTimeoutMs)
                                       ? 0u
                                       : m_ackTimeoutMs - static_cast<std::uint32_t>(elapsed);
        CanMailRecord frame;
        if (left == 0 || !oshReceiveMailTimeout(m_mailbox, &frame, left)) {
            ZEB_ASSERT_FORMAT("FATAL Error: Timeout");
            return false;
        }
        const std::int32_t took = watch.elapsedMs();
        if (took > kSlowAckMs) {
            ZEB_ASSERT_VALUE(took);
        }
        if (frame.length < 1) {
            continue;
        }
        m_ack.unpack(frame.data[0]);
        if (m_ack.accepted == 0) {
            return false;
        }
        if ((m_ack.header != 0) != headerPhase) {
            // The acceptance of another phase: left over from an earlier transfer.
            continue;
        }
        if (m_ack.counter != expectedCounter) {
            ZEB_ASSERT_FORMAT("FATAL Error: Timeout");
            return false;
        }
        return true;
    }
}

void ProcessMailSender::reportAckTimeout(std::int32_t module) {
    const ProcessIdent receiver = m_transfer.mail().getReceiver();
    zeb::consolePrintf("Ack timeout from process:%s in module:%s\n",
                       ProcessMap::instance()->nameOf(receiver).text(), moduleInfo().moduleName(module));
}

void ProcessMailSender::reportDead(std::int32_t module) {
    zeb::consolePrintf("Process mail sending failed, receiver:%s is dead\n", moduleInfo().moduleName(module));
}

bool ProcessMailSender::transferOne() {
    ZEBMail& mail = m_transfer.mail();
    const std::int32_t module = ProcessMap::instance()->nodeNumberOf(mail.getReceiver());
    UnitStatusCollection& units = UnitStatusCollection::bind();
    if (!units.isAlive(UnitStatusCollection::keyOfModule(module))) {
        reportDead(module);
        ZEB_ASSERT_FAILED();
        return false;
    }
    drainAcks();
    std::uint8_t header[8];
    m_transfer.packHeader(header);
    sendFrame(processmail::kHeaderFunction, header, 8);
    if (!waitAck(0, true)) {
        reportAckTimeout(module);
        ZEB_ASSERT_FAILED();
        return false;
    }
    std::uint8_t segment = 0;
    ProcessMailTransfer& t = m_transfer;
    t.resetCount();
    std::uint8_t frame[8];
    while (t.more()) {
        frame[0] = segment++;
        const int n = t.takeSegment(frame + 1);
        sendFrame(processmail::kDataFunction, frame, n + 1);
    }
    if (waitAck(0, false)) {
        return true;
    }
    reportAckTimeout(module);
    ZEB_ASSERT_FAILED();
    if (!units.isAlive(UnitStatusCollection::keyOfModule(module))) {
        reportDead(module);
        ZEB_ASSERT_FAILED();
    }
    return false;
}

void ProcessMailSender::run() {
    for (;;) {
        oshReceiveMail(m_queue, m_transfer.mail().image());
        m_transfer.resetCount();
        if (transferOne()) {
            ++m_delivered;
        } else {
            ++m_failed;
        }
    }
}
