#pragma once

#include "Base/Hw/Posix/Mailbox.h"
#include "Base/ZEBGeneral/Source/ZEBProcess.h"

class CanToProcessMapper;

// Receives the CAN mails that processes subscribed to (one OS mailbox at the CAN layer) and
// hands each to the node's CAN-to-process mapper, which mails a copy to every subscriber.
// Has no mailbox at the mail server: the CAN layer writes CAN mails, not process mails.
class CanMailSubscriberProcess : public ZEBProcess {
public:
    static constexpr int kPriority = 54;
    static constexpr int kStackSize = 16384;
    static constexpr int kMailboxSlots = 300;

    // Creates the mailbox and the mapper, and makes the mapper the node's.
    CanMailSubscriberProcess();

    void run() override;

    OSH_Mailbox canMailbox() const { return m_canMailbox; }
    CanToProcessMapper* mapper() const { return m_mapper; }

private:
    OSH_Mailbox m_canMailbox;
    CanToProcessMapper* m_mapper = nullptr;
};
