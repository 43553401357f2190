#include "Base/ZEBGeneral/Source/MailServer.h"

#include <atomic>
#include <cstdio>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/ConsolePrint.h"
#include "Base/ZEBBasic/Source/Singleton.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"

namespace {
std::atomic<MailServer*> s_mailServer{nullptr};
} // namespace

MailServer* MailServer::instance() {
    return &createOnce(s_mailServer, [] { return new MailServer(); });
}

MailServer::MailServer() : m_table(new Registration[kCapacity]) {}

void MailServer::dump() {
    const std::int32_t n = count();
    for (std::int32_t i = 0; i < n; ++i) {
        const Registration& r = m_table[i];
        if (r.used) {
            zeb::consolePrintf("%d %d %p", static_cast<int>(r.processId), static_cast<int>(r.instance),
                               static_cast<void*>(r.mailbox.mailbox));
        }
    }
}

OSH_Mailbox MailServer::lookup(const ProcessIdent& receiver) {
    ProcessMap* map = ProcessMap::instance();
    if (map->isOwnProcess(receiver.processId(), receiver.hardwareUnit())) {
        const std::int32_t n = count();
        for (std::int32_t i = 0; i < n; ++i) {
            const Registration& r = m_table[i];
            if (r.used && r.processId == receiver.processId() && r.instance == receiver.instance()) {
                return r.mailbox;
            }
        }
        return OSH_Mailbox{};
    }
    if (m_remote.mailbox != nullptr && map->isKnown(receiver.processId(), receiver.hardwareUnit())) {
        return m_remote;
    }
    ZEB_ASSERT_VALUE(receiver.processId());
    ZEB_ASSERT_VALUE(receiver.hardwareUnit());
    return OSH_Mailbox{};
}

bool MailServer::isRegistered(const ProcessIdent& receiver) {
    if (!ProcessMap::instance()->isOwnProcess(receiver.processId(), receiver.hardwareUnit())) {
        return false;
    }
    const std::int32_t n = count();
    for (std::int32_t i = 0; i < n; ++i) {
        const Registration& r = m_table[i];
        if (r.used && r.processId == receiver.processId() && r.instance == receiver.instance()) {
            return true;
        }
    }
    return false;
}

bool MailServer::prepare(const ProcessIdent& receiver, ZEBMail& mail, OSH_Mailbox& mailbox,
                         int lookupFailureLine) {
    mailbox = lookup(receiver);
    if (mailbox.mailbox == nullptr) {
        AssertHandler::instance().assertFailedValue(__FILE__, lookupFailureLine, receiver.processId());
        return false;
    }
    mail.setReceiver(receiver.processId(), receiver.instance(), receiver.hardwareUnit());
    return true;
}

bool MailServer::trySendMail(const ProcessIdent& receiver, ZEBMail& mail) {
    OSH_Mailbox mailbox;
    return prepare(receiver, mail, mailbox, __LINE__) && oshTrySendMail(mailbox, mail.image());
}

bool MailServer::trySendUrgentMail(const ProcessIdent& receiver, ZEBMail& mail) {
    OSH_Mailbox mailbox;
    return prepare(receiver, mail, mailbox, __LINE__) && oshTrySendUrgentMail(mailbox, mail.image());
}

void MailServer::sendUrgentMail(const ProcessIdent& receiver, ZEBMail& mail) {
    OSH_Mailbox mailbox;
    if (prepare(receiver, mail, mailbox, __LINE__)) {
        oshSendUrgentMail(mailbox, mail.image());
    }
}

bool MailServer::sendMailTimeout(const ProcessIdent& receiver, ZEBMail& mail, std::int32_t ms) {
    OSH_Mailbox mailbox;
    return prepare(receiver, mail, mailbox, __LINE__) &&
           oshSendMailTimeout(mailbox, mail.image(), static_cast<std::uint32_t>(ms));
}

void MailServer::sendMail(const ProcessIdent& receiver, ZEBMail& mail) {
    OSH_Mailbox mailbox;
    if (!prepare(receiver, mail, mailbox, __LINE__)) {
        return;
    }
    if (!oshSendMailTimeout(mailbox, mail.image(), kSendWaitMs)) {
        ZEB_ASSERT_VALUE(receiver.processId());
    }
}

bool MailServer::sendUrgentMailTimeout(const ProcessIdent& receiver, ZEBMail& mail, std::int32_t ms) {
    OSH_Mailbox mailbox;
    return prepare(receiver, mail, mailbox, __LINE__) &&
           oshSendUrgentMailTimeout(mailbox, mail.image(), static_cast<std::uint32_t>(ms));
}

void MailServer::registerMailBox(const ProcessIdent& receiver, OSH_Mailbox mailbox) {
    std::lock_guard<std::mutex> lock(m_registerMutex);
    if (lookup(receiver).mailbox != nullptr) {
        zeb::consolePrintf("Process:%s is already registered",
                           ProcessMap::instance()->nameOf(receiver).text());
        ZEB_ASSERT_FAILED();
    }
    const std::int32_t n = count();
    if (n < m_capacity) {
        Registration& r = m_table[n];
        r.used = true;
        r.processId = receiver.processId();
        r.instance = receiver.instance();
        r.mailbox = mailbox;
        m_count.store(n + 1, std::memory_order_release);
    } else {
        ZEB_ASSERT_FAILED();
    }
}

void MailServer::setRemoteMailBox(OSH_Mailbox mailbox) {
    if (m_remote.mailbox != nullptr) {
        ZEB_ASSERT_FAILED();
    }
    m_remote = mailbox;
}

void MailServer::resetForTest() {
    std::lock_guard<std::mutex> lock(m_registerMutex);
    for (std::int32_t i = 0; i < m_capacity; ++i) {
        m_table[i] = Registration{};
    }
    m_count.store(0);
    m_remote = OSH_Mailbox{};
}
