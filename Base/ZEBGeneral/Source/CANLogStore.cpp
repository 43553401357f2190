#include "Base/ZEBGeneral/Source/CANLogStore.h"

#include <mutex>

#include "Base/ZEBBasic/Source/AssertHandler.h"

namespace zeb::can {

void ZEBDDCanMailWithTime::set(const DDCanMailWithTime& record, std::uint16_t netNumber) {
    m_record = record;
    m_net = netNumber;
}

void ZEBDDCanMailWithTime::pack(ZEBMail& mail) {
    mail.writeUShort(m_net);
    unsigned char packed[DDCanMailWithTime::kPackedSize];
    m_record.pack(packed, sizeof(packed), true);
    for (unsigned char byte : packed) {
        mail.writeUInt8(byte);
    }
}

void ZEBDDCanMailWithTime::unpack(ZEBMail& mail) {
    m_net = mail.readUShort();
    unsigned char packed[DDCanMailWithTime::kPackedSize];
    for (unsigned char& byte : packed) {
        byte = mail.readUInt8();
    }
    m_record.pack(packed, sizeof(packed), false);
}

} // namespace zeb::can

namespace {
struct LogReceiver {
    std::mutex mutex;
    bool set = false;
    ProcessIdent ident;
};
LogReceiver& logReceiver() {
    static auto* r = new LogReceiver();
    return *r;
}
} // namespace

void registerCanLogReceiver(const ProcessIdent& ident) {
    LogReceiver& r = logReceiver();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (r.set) {
        ZEB_ASSERT_FAILED();
        return;
    }
    r.ident = ident;
    r.set = true;
}

bool canLogReceiver(ProcessIdent& ident) {
    LogReceiver& r = logReceiver();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (r.set) {
        ident = r.ident;
    }
    return r.set;
}

void CanLogMailSender::send(Message& message) {
    ProcessIdent receiver;
    if (!canLogReceiver(receiver)) {
        return;
    }
    message.toMail(m_mail);
    (void)MailServer::instance()->trySendMail(receiver, m_mail);
}
