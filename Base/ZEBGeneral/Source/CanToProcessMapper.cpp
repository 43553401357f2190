#include "Base/ZEBGeneral/Source/CanToProcessMapper.h"

#include <atomic>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBGeneral/Source/ICan.h"
#include "Base/ZEBGeneral/Source/Message.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"
#include "Base/ZEBGeneral/Source/ZEBProcess.h"

namespace {

std::atomic<CanToProcessMapper*> g_mapper{nullptr};

// One CAN mail as process mail.
class CanMailMessage : public Message {
public:
    explicit CanMailMessage(const CanMailRecord& mail) : Message(kCanProcessMailId), m_mail(mail) {}
    void pack(ZEBMail& mail) override {
        unsigned char packed[kCanMailPackedSize];
        packCanMail(m_mail, packed);
        for (unsigned char byte : packed) {
            mail.writeUInt8(byte);
        }
    }
    void unpack(ZEBMail& mail) override { readCanMail(mail, m_mail); }

private:
    CanMailRecord m_mail;
};

} // namespace

bool CanMailHeader::operator<(const CanMailHeader& other) const {
    if (broadcast != other.broadcast) {
        return !broadcast;
    }
    if (net != other.net) {
        return net < other.net;
    }
    if (functionCode != other.functionCode) {
        return functionCode < other.functionCode;
    }
    return !broadcast && module < other.module;
}

bool CanMailHeader::operator==(const CanMailHeader& other) const {
    return broadcast == other.broadcast && net == other.net && functionCode == other.functionCode &&
           (broadcast || module == other.module);
}

CanToProcessMapper::CanToProcessMapper(OSH_Mailbox mailbox)
    : m_mailbox(mailbox), m_subscriptions(kCapacity) {}

void CanToProcessMapper::addSubscriber(std::int32_t processId, const CanIdentity& identity) {
    m_mutex.lock();
    ZEBList<std::int32_t>& list = m_subscriptions.findOrInsert(CanMailHeader(identity));
    if (list.isEmpty()) {
        ICan::registerReceiver(m_mailbox, identity);
    }
    list.pushFront(processId);
    m_mutex.unlock();
}

void CanToProcessMapper::deliver(ZEBProcessBase& postOffice, const CanMailRecord& mail) {
    m_mutex.lock();
    ZEBList<std::int32_t>& list = m_subscriptions.findOrInsert(CanMailHeader(mail.identity));
    CanMailMessage message(mail);
    for (std::int32_t processId : list) {
        if (!postOffice.trySendMail(ProcessIdent(processId, 0), message)) {
            ZEB_ASSERT_VALUE(processId);
        }
    }
    m_mutex.unlock();
}

CanToProcessMapper* canToProcessMapper() {
    return g_mapper.load();
}

void setCanToProcessMapper(CanToProcessMapper* mapper) {
    g_mapper.store(mapper);
}

bool subscribeCanMail(std::int32_t processId, const CanIdentity& identity) {
    CanToProcessMapper* mapper = g_mapper.load();
    if (mapper == nullptr) {
        ZEB_ASSERT_VALUE(processId);
        return false;
    }
    mapper->addSubscriber(processId, identity);
    return true;
}
