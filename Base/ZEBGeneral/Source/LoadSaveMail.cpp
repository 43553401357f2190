#include "Base/ZEBGeneral/Source/LoadSaveMail.h"

#include "Base/ZEBGeneral/Source/ZEBMail.h"

LoadSaveMail::LoadSaveMail() : Message(kMessageId) {}

void LoadSaveMail::setRequest(std::int32_t operation, std::int32_t status, const ZEBFileInfo& second,
                              std::int32_t kind) {
    m_operation = operation;
    m_status = status;
    m_second = second;
    m_kind = kind;
}

void LoadSaveMail::setRequest(std::int32_t operation, std::int32_t status, const Requester& requester,
                              const ZEBFileInfo& first) {
    m_operation = operation;
    m_status = status;
    m_requester = requester;
    m_first = first;
}

void LoadSaveMail::pack(ZEBMail& mail) {
    mail.writeInt32(m_operation);
    mail.writeInt32(m_status);
    mail.writeInt32(m_kind);
    m_requester.process.writeTo(mail);
    mail.writeInt32(m_requester.first);
    mail.writeInt32(m_requester.second);
    m_second.toMail(mail);
    m_first.toMail(mail);
}

void LoadSaveMail::unpack(ZEBMail& mail) {
    m_operation = mail.readInt32();
    m_status = mail.readInt32();
    m_kind = mail.readInt32();
    m_requester.process.readFrom(mail);
    m_requester.first = mail.readInt32();
    m_requester.second = mail.readInt32();
    m_second.fromMail(mail);
    m_first.fromMail(mail);
}
