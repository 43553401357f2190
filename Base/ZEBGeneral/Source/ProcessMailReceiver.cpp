#include "Base/ZEBGeneral/Source/ProcessMailReceiver.h"

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBGeneral/Source/Exception/GlobalSafetyActuationConfigurationProvider.h"
#include "Base/ZEBGeneral/Source/ICan.h"
#include "Base/ZEBGeneral/Source/MailServer.h"
#include "Base/ZEBGeneral/Source/OsShell.h"
#include "Base/ZEBGeneral/Source/ProcessMap.h"
#include "Base/ZEBGeneral/Source/ZEBStopWatch.h"

ProcessMailReceiver::ProcessMailReceiver(std::int32_t peerModule)
    : Task(nullptr, zeb::exception::GlobalSafetyActuationConfigurationProvider::instance().getConfiguration(),
           &zeb::hw::OsShell::instance()),
      m_dataIdentity{processmail::kNet, processmail::kDataFunction, false, peerModule},
      m_peerModule(peerModule) {
    m_ackFrame.identity = CanIdentity{processmail::kNet, processmail::kAckFunction, false, peerModule};
    m_ackFrame.length = 1;
    registerTask(static_cast<std::uint32_t>(
        osShell()->createProcess("ProcessMailReceiver", &Task::taskEntry, kPriority, kStackSize, this)));
    oshCreateMailbox(m_mailbox, kCanMailSize, kSlots, "ProcessMailReceiverMbx");
    ICan::registerReceiver(m_mailbox,
                           CanIdentity{processmail::kNet, processmail::kHeaderFunction, false, peerModule});
}

void ProcessMailReceiver::sendAck(std::uint8_t byte) {
    m_ackFrame.data[0] = byte;
    ICan::sendMail(m_ackFrame, false);
}

void ProcessMailReceiver::run() {
    const int threshold = kSlots * 8 / 10;
    for (;;) {
        CanMailRecord frame;
        oshReceiveMail(m_mailbox, &frame);
        const int waiting = oshMailCount(m_mailbox);
        if (waiting > threshold) {
            ZEB_ASSERT_VALUE(waiting);
        }
        handle(frame);
    }
}

void ProcessMailReceiver::handle(const CanMailRecord& frame) {
    if (frame.identity.functionCode != processmail::kHeaderFunction) {
        return;
    }
    if (frame.length < 8) {
        ZEB_ASSERT_VALUE(frame.length);
        return;
    }
    m_transfer.unpackHeader(frame.data);
    ICan::unregisterReceiver(m_dataIdentity);
    ZEBMail& mail = m_transfer.mail();
    const ProcessIdent receiver = mail.getReceiver();
    if (!ProcessMap::instance()->isOwnProcess(receiver.processId(), receiver.hardwareUnit())) {
        return;
    }
    if (mail.getLength() > ZEBMail::kBodySize) {
        // More than a mail body can hold: refused before a byte is stored.
        ZEB_ASSERT_VALUE(mail.getLength());
        sendAck(processmail::kAckRefused);
        return;
    }
    ICan::registerReceiver(m_mailbox, m_dataIdentity);
    sendAck(processmail::kAckHeaderAccepted);
    std::uint8_t expected = 0;
    ZEBStopWatch watch;
    while (m_transfer.more()) {
        watch.start(true);
        CanMailRecord data;
        if (!oshReceiveMailTimeout(m_mailbox, &data, kSegmentTimeoutMs)) {
            ZEB_ASSERT_FORMAT("FATAL Error: Timeout");
            return;
        }
        const std::int32_t took = watch.elapsedMs();
        if (took > kSlowSegmentMs) {
            ZEB_ASSERT_VALUE(took);
        }
        if (data.identity.functionCode != processmail::kDataFunction || data.length < 1) {
            ZEB_ASSERT_FAILED();
            sendAck(processmail::kAckRefused);
            return;
        }
        if (data.data[0] != expected) {
            ZEB_ASSERT_FAILED();
            sendAck(processmail::kAckRefused);
            return;
        }
        m_transfer.putSegment(data.data + 1, std::min<int>(data.length, 8) - 1);
        ++expected;
    }
    sendAck(processmail::kAckMailAccepted);
    if (!MailServer::instance()->sendMailTimeout(receiver, mail, 0)) {
        ZEB_ASSERT_VALUE(receiver.processId());
        ZEB_ASSERT_VALUE(receiver.hardwareUnit());
    }
}
