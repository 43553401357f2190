#include "Base/ZEBGeneral/Source/Message.h"

#include <cstdio>

#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"

void Message::describe(ZEBString& text) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "\t MessageId = %d Not implemented", static_cast<int>(m_messageId));
    text = ZEBString(buffer);
}

ZEBMail& Message::toMail(ZEBMail& mail) {
    mail.resetPosition();
    mail.setMsgId(m_messageId);
    pack(mail);
    return mail;
}

ZEBMail& Message::fromMail(ZEBMail& mail) {
    mail.resetPosition();
    unpack(mail);
    return mail;
}
