#include "Base/ZEBGeneral/Source/Exception/OutputTimeoutMail.h"

#include "Base/ZEBGeneral/Source/ZEBMail.h"

namespace zeb::exception {

OutputTimeoutMail::OutputTimeoutMail() : Message(kMessageId), m_identity(-1, DataBaseIdent::kOwnUnit, 0) {}

void OutputTimeoutMail::pack(ZEBMail& mail) {
    mail.writeInt32(m_identity.itemId());
    mail.writeInt32(m_identity.index());
    mail.writeInt32(m_identity.unit());
}

void OutputTimeoutMail::unpack(ZEBMail& mail) {
    const std::int32_t itemId = mail.readInt32();
    const std::int32_t index = mail.readInt32();
    const std::int32_t unit = mail.readInt32();
    m_identity.set(itemId, unit, index);
}

} // namespace zeb::exception
