#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/ProcessIdent.h"
#include "Base/ZEBGeneral/Source/Can/DDCanMailWithTime.h"
#include "Base/ZEBGeneral/Source/MailServer.h"
#include "Base/ZEBGeneral/Source/Message.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"

namespace zeb::can {

// One logged frame and the net that logged it, on its way to the node's CAN log process.
class ZEBDDCanMailWithTime : public Message {
public:
    static constexpr std::int32_t kMessageId = -30;

    ZEBDDCanMailWithTime() : Message(kMessageId) {}
    void set(const DDCanMailWithTime& record, std::uint16_t netNumber);
    DDCanMailWithTime record() const { return m_record; }
    std::uint16_t netNumber() const { return m_net; }

    // Net (16-bit), then the record's 20 packed bytes.
    void pack(ZEBMail& mail) override;
    void unpack(ZEBMail& mail) override;

private:
    DDCanMailWithTime m_record;
    std::uint16_t m_net = 0;
};

} // namespace zeb::can

// The CAN log process registers itself once; a second registration asserts and the first
// stays.
void registerCanLogReceiver(const ProcessIdent& ident);
// The registered receiver; false when none.
bool canLogReceiver(ProcessIdent& ident);

// Hands CAN log mails to the registered CAN log process without waiting; without one they
// are dropped.
class CanLogMailSender {
public:
    CanLogMailSender() = default;
    void send(Message& message);

private:
    MailServerHolder m_server;
    ZEBMail m_mail;
};
