#include "Base/Base/Source/DbParamOrder.h"

#include <cstring>

#include "Base/Base/Source/DbProcess.h"
#include "Base/Base/Source/ModuleInfo.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBGeneral/Source/DbItem.h"
#include "Base/ZEBGeneral/Source/MailServer.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"

DbParamOrder::DbParamOrder() : Message(kMessageId), m_ident(-1, DataBaseIdent::kOwnUnit, 0) {}

void DbParamOrder::setOrder(std::int32_t itemId, std::int32_t unit, const void* value, std::int32_t type,
                            std::int32_t index, bool notify) {
    m_ident.set(itemId, unit, index);
    if (value != nullptr) {
        std::memcpy(m_value, value, kValueSize);
    }
    m_type = type;
    m_notify = notify;
}

void DbParamOrder::setOrder(const DataBaseIdent& ident, const void* value, std::int32_t type, bool notify) {
    m_ident = ident;
    if (value != nullptr) {
        std::memcpy(m_value, value, kValueSize);
    }
    m_type = type;
    m_notify = notify;
}

int DbParamOrder::valueBytesOf(std::int32_t type) {
    switch (type) {
    case TYPE_LONG:
    case TYPE_FLOAT:
    case TYPE_DWORD:
        return 4;
    case TYPE_BOOL:
        return 1;
    case TYPE_STRING:
    case TYPE_WSTRING:
        return 0;
    case TYPE_WORD:
        return 2;
    case TYPE_DOUBLE:
        return 8;
    default:
        return -1;
    }
}

void DbParamOrder::pack(ZEBMail& mail) {
    mail.writeInt32(m_ident.itemId());
    mail.writeUInt8(static_cast<std::uint8_t>(m_ident.unit()));
    mail.writeUInt8(static_cast<std::uint8_t>(m_ident.index()));
    mail.writeUInt8(static_cast<std::uint8_t>(m_type));
    const int bytes = valueBytesOf(m_type);
    if (bytes < 0) {
        ZEB_ASSERT_VALUE(m_type);
        return;
    }
    // The value member holds the type's bytes little-endian from its first byte.
    for (int i = 0; i < bytes; ++i) {
        mail.writeUInt8(m_value[i]);
    }
}

void DbParamOrder::unpack(ZEBMail& mail) {
    const std::int32_t itemId = mail.readInt32();
    const std::int32_t unit = mail.readUInt8();
    const std::int32_t index = mail.readUInt8();
    m_type = mail.readUInt8();
    m_ident.set(itemId, unit, index);
    const int bytes = valueBytesOf(m_type);
    if (bytes < 0) {
        ZEB_ASSERT_VALUE(m_type);
        return;
    }
    for (int i = 0; i < bytes; ++i) {
        m_value[i] = mail.readUInt8();
    }
}

namespace {
template <class T> T valueAs(const std::uint8_t* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}
} // namespace

std::int32_t DbParamOrder::getLongValue() const {
    if (m_type != TYPE_LONG) {
        ZEB_ASSERT_VALUE(m_type);
        return 0;
    }
    return valueAs<std::int32_t>(m_value);
}

float DbParamOrder::getFloatValue() const {
    if (m_type != TYPE_FLOAT) {
        ZEB_ASSERT_VALUE(m_type);
        return 0.0f;
    }
    return valueAs<float>(m_value);
}

bool DbParamOrder::getBoolValue() const {
    if (m_type != TYPE_BOOL) {
        ZEB_ASSERT_VALUE(m_type);
        return false;
    }
    return m_value[0] != 0;
}

std::uint16_t DbParamOrder::getWordValue() const {
    if (m_type != TYPE_WORD) {
        ZEB_ASSERT_VALUE(m_type);
        return 0;
    }
    return valueAs<std::uint16_t>(m_value);
}

std::uint32_t DbParamOrder::getDWordValue() const {
    if (m_type != TYPE_DWORD) {
        ZEB_ASSERT_VALUE(m_type);
        return 0;
    }
    return valueAs<std::uint32_t>(m_value);
}

double DbParamOrder::getDoubleValue() const {
    if (m_type != TYPE_DOUBLE) {
        ZEB_ASSERT_VALUE(m_type);
        return 0.0;
    }
    return valueAs<double>(m_value);
}

namespace {
// Runs under the database's item lock: never waits for a full mailbox (the mail server
// reports a refused mail itself).
void sendDbParamOrder(const ProcessIdent& subscriber, const DataBaseIdent& ident, std::int32_t type,
                      const DbValue& value) {
    DbParamOrder order;
    order.setOrder(ident, value.bytes(), type, true);
    // Sent in the name of the node's database process: a subscriber on another node tells
    // by it which node (hardware unit) the value comes from.
    ZEBMail mail(DbProcess::processIdFor(ownModuleKind()), 0);
    order.toMail(mail);
    MailServer::instance()->trySendMail(subscriber, mail);
}
} // namespace

void installDbParamOrderSender() {
    DbItem::setNotifier(&sendDbParamOrder);
}
