#pragma once

#include <cstdint>

class ZEBMail;
class ZEBString;

// The typed view of one kind of process mail: a fixed message id and fields that the
// concrete class writes into a mail body and reads back in the same order.
class Message {
public:
    explicit Message(std::int32_t messageId) : m_messageId(messageId) {}
    virtual ~Message() = default;

    // Human-readable description; the base names the id only.
    virtual void describe(ZEBString& text);
    virtual void pack(ZEBMail& mail) = 0;
    virtual void unpack(ZEBMail& mail) = 0;

    std::int32_t messageId() const { return m_messageId; }

    // Position 0, message id stamped, fields packed. Sender and receiver are left alone.
    ZEBMail& toMail(ZEBMail& mail);
    // Position 0, fields unpacked. The id is not compared here: the mail-event layer does.
    ZEBMail& fromMail(ZEBMail& mail);

protected:
    Message(const Message&) = default;
    Message& operator=(const Message&) = default;

private:
    std::int32_t m_messageId;
};
