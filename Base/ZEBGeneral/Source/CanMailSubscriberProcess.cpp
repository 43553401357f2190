#include "Base/ZEBGeneral/Source/CanMailSubscriberProcess.h"

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBGeneral/Source/CanIdentity.h"
#include "Base/ZEBGeneral/Source/CanToProcessMapper.h"

CanMailSubscriberProcess::CanMailSubscriberProcess()
    : ZEBProcess(kPriority, kStackSize, "CanMailSubscriberProcess") {
    oshCreateMailbox(m_canMailbox, kCanMailSize, kMailboxSlots, "CanMailSubscriberMbx");
    m_mapper = new CanToProcessMapper(m_canMailbox);
    setCanToProcessMapper(m_mapper);
}

void CanMailSubscriberProcess::run() {
    for (;;) {
        CanMailRecord record;
        oshReceiveMail(m_canMailbox, &record);
        if (CanToProcessMapper* mapper = canToProcessMapper()) {
            mapper->deliver(*this, record);
        } else {
            ZEB_ASSERT_FAILED();
        }
    }
}
