#include "Base/Base/Source/DbMails.h"

#include "Base/ZEBGeneral/Source/ZEBMail.h"

void DbStatusMail::pack(ZEBMail& mail) {
    mail.writeInt32(m_status);
    mail.writeInt32(m_node);
}

void DbStatusMail::unpack(ZEBMail& mail) {
    m_status = mail.readInt32();
    m_node = mail.readInt32();
}

void DbRemoteSubscribeMail::pack(ZEBMail& mail) {
    mail.writeInt32(itemId);
    mail.writeInt32(unit);
    mail.writeInt32(index);
    mail.writeUInt8(everyWrite ? 1 : 0);
    mail.writeUInt8(sendNow ? 1 : 0);
}

void DbRemoteSubscribeMail::unpack(ZEBMail& mail) {
    itemId = mail.readInt32();
    unit = mail.readInt32();
    index = mail.readInt32();
    everyWrite = mail.readUInt8() != 0;
    sendNow = mail.readUInt8() != 0;
}

void DbRemoteWriteMail::pack(ZEBMail& mail) {
    mail.writeInt32(itemId);
    mail.writeInt32(unit);
    mail.writeInt32(index);
    mail.writeUInt8(static_cast<std::uint8_t>(value.type()));
    unsigned char bytes[8] = {};
    const int size = value.type() == DBT_DOUBLE ? 8 : 4;
    for (int i = 0; i < size; ++i) {
        bytes[i] = value.bytes()[i];
    }
    for (unsigned char b : bytes) {
        mail.writeUInt8(b);
    }
}

void DbRemoteWriteMail::unpack(ZEBMail& mail) {
    itemId = mail.readInt32();
    unit = mail.readInt32();
    index = mail.readInt32();
    const std::int32_t type = mail.readUInt8();
    unsigned char bytes[8];
    for (unsigned char& b : bytes) {
        b = mail.readUInt8();
    }
    valid = type == DBT_LONG || type == DBT_FLOAT || type == DBT_BOOL || type == DBT_WORD ||
            type == DBT_DWORD || type == DBT_DOUBLE;
    value = valid ? DbValue::ofBytes(type, bytes) : DbValue();
}
