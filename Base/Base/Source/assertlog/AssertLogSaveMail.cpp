#include "Base/Base/Source/assertlog/AssertLogSaveMail.h"

#include "Base/ZEBGeneral/Source/ZEBMail.h"

namespace zeb::assertlog {

AssertLogSaveMail::AssertLogSaveMail() : Message(kMessageId), m_item(-1, DataBaseIdent::kOwnUnit, 0) {}

void AssertLogSaveMail::pack(ZEBMail& mail) {
    m_file.toMail(mail);
    mail.writeInt32(m_item.itemId());
    mail.writeInt32(m_item.index());
    mail.writeInt32(m_item.unit());
}

void AssertLogSaveMail::unpack(ZEBMail& mail) {
    m_file.fromMail(mail);
    const std::int32_t id = mail.readInt32();
    const std::int32_t index = mail.readInt32();
    const std::int32_t unit = mail.readInt32();
    m_item.set(id, unit, index);
}

} // namespace zeb::assertlog
