#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/DataBaseIdent.h"
#include "Base/ZEBBasic/Source/ProcessIdent.h"
#include "Base/ZEBGeneral/Source/DbValue.h"
#include "Base/ZEBGeneral/Source/Message.h"

// The mails of the database service. The nodes' database processes keep the items of other
// nodes in step with these; every one travels as process mail (over CAN between nodes).
//
//   -20  DbParamOrder         a value of an item (owner -> subscriber)
//   -21  DbStatusMail         a node's database came up (1) or went down (0)
//   -960 DbRemoteSubscribeMail  mirror -> owner: send me this element's values
//   -961 DbRemoteUnsubscribeMail mirror -> owner: no more values of this element
//   -962 DbRemoteWriteMail    mirror -> owner: write this value (the owner clamps and notifies)
namespace dbmail {
inline constexpr std::int32_t kParamOrder = -20;
inline constexpr std::int32_t kStatus = -21;
inline constexpr std::int32_t kRemoteSubscribe = -960;
inline constexpr std::int32_t kRemoteUnsubscribe = -961;
inline constexpr std::int32_t kRemoteWrite = -962;
} // namespace dbmail

// Status of a node's database. Body: status, node (the hardware unit), each 32-bit
// little-endian.
class DbStatusMail : public Message {
public:
    static constexpr std::int32_t kMessageId = dbmail::kStatus;
    DbStatusMail() : Message(kMessageId) {}
    DbStatusMail(std::int32_t status, std::int32_t node)
        : Message(kMessageId), m_status(status), m_node(node) {}

    void pack(ZEBMail& mail) override;
    void unpack(ZEBMail& mail) override;

    std::int32_t status() const { return m_status; }
    std::int32_t node() const { return m_node; }

private:
    std::int32_t m_status = 0;
    std::int32_t m_node = 0;
};

// Subscribe / unsubscribe of one element at its owner. Body: item id, unit, index, the
// every-write and send-now flags (8 bits each; unsubscribe sends them as 0). The subscriber
// is the mail's sender.
class DbRemoteSubscribeMail : public Message {
public:
    explicit DbRemoteSubscribeMail(std::int32_t messageId = dbmail::kRemoteSubscribe) : Message(messageId) {}
    void pack(ZEBMail& mail) override;
    void unpack(ZEBMail& mail) override;

    std::int32_t itemId = -1;
    std::int32_t unit = 0;
    std::int32_t index = 0;
    bool everyWrite = false;
    bool sendNow = false;
};

// A write of one numeric element at its owner. Body: item id, unit, index (32 bits each),
// type (8 bits), the value's 8 bytes (little-endian, unused bytes 0).
class DbRemoteWriteMail : public Message {
public:
    DbRemoteWriteMail() : Message(dbmail::kRemoteWrite) {}
    void pack(ZEBMail& mail) override;
    void unpack(ZEBMail& mail) override;

    std::int32_t itemId = -1;
    std::int32_t unit = 0;
    std::int32_t index = 0;
    DbValue value;
    // False after unpack when the type is not a numeric type code.
    bool valid = true;
};
