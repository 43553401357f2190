#include "Base/ZEBGeneral/Source/ZEBTimerMail.h"

#include "Base/ZEBGeneral/Source/ZEBMail.h"

void ZEBTimerMail::pack(ZEBMail& mail) {
    mail.writeInt32(m_timerId);
}

void ZEBTimerMail::unpack(ZEBMail& mail) {
    m_timerId = mail.readInt32();
}
