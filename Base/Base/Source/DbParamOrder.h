#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/DataBaseIdent.h"
#include "Base/ZEBGeneral/Source/Message.h"

// One value of one database item, as the database reports it to a subscriber. Body: item id
// (32 bits), unit, index, value type (8 bits each), then the value in as many bytes as its
// type takes (none for texts).
class DbParamOrder : public Message {
public:
    static constexpr std::int32_t kMessageId = -20;
    enum ValueType : std::int32_t {
        TYPE_LONG = 0,
        TYPE_FLOAT = 1,
        TYPE_BOOL = 2,
        TYPE_STRING = 3,
        TYPE_WSTRING = 4,
        TYPE_WORD = 5,
        TYPE_DWORD = 6,
        TYPE_DOUBLE = 7,
        TYPE_NONE = -1
    };
    static constexpr int kValueSize = 8;

    DbParamOrder();

    void setOrder(std::int32_t itemId, std::int32_t unit, const void* value, std::int32_t type,
                  std::int32_t index, bool notify);
    void setOrder(const DataBaseIdent& ident, const void* value, std::int32_t type, bool notify);

    void pack(ZEBMail& mail) override;
    void unpack(ZEBMail& mail) override;

    DataBaseIdent getIdent() const { return m_ident; }
    std::int32_t valueType() const { return m_type; }
    bool notifyFlag() const { return m_notify; }
    const std::uint8_t* valueBytes() const { return m_value; }

    // Each answers its type's value; another type is an assertion and answers 0 / false.
    std::int32_t getLongValue() const;
    float getFloatValue() const;
    bool getBoolValue() const;
    std::uint16_t getWordValue() const;
    std::uint32_t getDWordValue() const;
    double getDoubleValue() const;

    // Bytes the value of a type takes in the mail; -1 for an unknown type.
    static int valueBytesOf(std::int32_t type);

private:
    bool m_notify = false;
    std::int32_t m_type = TYPE_NONE;
    std::uint8_t m_value[kValueSize] = {};
    DataBaseIdent m_ident;
};

// Makes the database send its change notices as DbParamOrder mails through the mail server
// to the subscriber's mailbox. Node start-up calls it before the database has subscribers.
void installDbParamOrderSender();
