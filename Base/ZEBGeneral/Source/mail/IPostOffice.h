#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/ProcessIdent.h"

class Message;
class ZEBMail;

namespace zeb::mail {

// Sends messages as the office's own process, in the six modes of the mail server; each
// mode first without a receiver (to the office's default receiver), then with one.
class IMailSenderOffice {
public:
    virtual ~IMailSenderOffice() = default;
    // Waits up to 10000 ms for room; a failure is reported by the mail server.
    virtual void sendMail(Message& message) = 0;
    virtual void sendMail(const ProcessIdent& receiver, Message& message) = 0;
    virtual bool sendMailTimeout(Message& message, std::int32_t ms) = 0;
    virtual bool sendMailTimeout(const ProcessIdent& receiver, Message& message, std::int32_t ms) = 0;
    virtual void sendUrgentMail(Message& message) = 0;
    virtual void sendUrgentMail(const ProcessIdent& receiver, Message& message) = 0;
    virtual bool sendUrgentMailTimeout(Message& message, std::int32_t ms) = 0;
    virtual bool sendUrgentMailTimeout(const ProcessIdent& receiver, Message& message, std::int32_t ms) = 0;
    virtual bool trySendMail(Message& message) = 0;
    virtual bool trySendMail(const ProcessIdent& receiver, Message& message) = 0;
    virtual bool trySendUrgentMail(Message& message) = 0;
    virtual bool trySendUrgentMail(const ProcessIdent& receiver, Message& message) = 0;
};

// Takes mails from the office's own mailbox.
class IMailReceiverOffice {
public:
    virtual ~IMailReceiverOffice() = default;
    virtual void receiveMail(ZEBMail& mail) = 0;
    virtual bool receiveMail(ZEBMail& mail, std::int32_t timeoutMs) = 0;
    virtual bool tryReceiveMail(ZEBMail& mail) = 0;
};

class IPostOffice : public IMailSenderOffice, public IMailReceiverOffice {
public:
    ~IPostOffice() override = default;
};

} // namespace zeb::mail
