#include "Base/ZEBGeneral/Source/Exception/DeadThreadMail.h"

#include "Base/ZEBGeneral/Source/ZEBMail.h"

namespace zeb::exception {

void DeadThreadMail::pack(ZEBMail& mail) {
    m_threadIdent.writeTo(mail);
    unsigned char text[ZEBMail::kBodySize];
    const int room = ZEBMail::kBodySize - mail.getPosition();
    const int used = m_threadName.pack(text, room, true);
    for (int i = 0; i < used; ++i) {
        mail.writeUInt8(text[i]);
    }
}

void DeadThreadMail::unpack(ZEBMail& mail) {
    m_threadIdent.readFrom(mail);
    unsigned char text[ZEBMail::kBodySize];
    const int room = ZEBMail::kBodySize - mail.getPosition();
    if (room <= 0) {
        m_threadName = ZEBString();
        return;
    }
    mail.readBytes(room, text, mail.getPosition());
    m_threadName.pack(text, room, false);
}

} // namespace zeb::exception
