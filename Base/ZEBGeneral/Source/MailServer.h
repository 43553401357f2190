#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "Base/Hw/Posix/Mailbox.h"
#include "Base/ZEBBasic/Source/ProcessIdent.h"
#include "Base/ZEBGeneral/Source/ProcessMap.h"

class ZEBMail;

// The one place where a process mail addressed to a ProcessIdent finds its mailbox: the
// registered mailbox of a process of this node, or the queue of the process-mail sender for
// a process on another node.
class IMailServer {
public:
    virtual void dump() = 0;
    virtual bool isRegistered(const ProcessIdent& receiver) = 0;
    virtual bool trySendMail(const ProcessIdent& receiver, ZEBMail& mail) = 0;
    virtual bool trySendUrgentMail(const ProcessIdent& receiver, ZEBMail& mail) = 0;
    virtual void sendUrgentMail(const ProcessIdent& receiver, ZEBMail& mail) = 0;
    virtual bool sendMailTimeout(const ProcessIdent& receiver, ZEBMail& mail, std::int32_t ms) = 0;
    virtual void sendMail(const ProcessIdent& receiver, ZEBMail& mail) = 0;
    virtual bool sendUrgentMailTimeout(const ProcessIdent& receiver, ZEBMail& mail, std::int32_t ms) = 0;
    virtual void registerMailBox(const ProcessIdent& receiver, OSH_Mailbox mailbox) = 0;
    virtual void setRemoteMailBox(OSH_Mailbox mailbox) = 0;

protected:
    ~IMailServer() = default;
};

// Registrations are made during start-up before any process thread runs and only read
// afterwards; sends take no lock (the mailboxes lock themselves). A process created later
// still registers safely: entries are filled before the count that publishes them.
class MailServer : public IMailServer {
public:
    static constexpr std::int32_t kCapacity = 250;
    static constexpr std::int32_t kSendWaitMs = 10000;

    static MailServer* instance();

    void dump() override;
    bool isRegistered(const ProcessIdent& receiver) override;
    bool trySendMail(const ProcessIdent& receiver, ZEBMail& mail) override;
    bool trySendUrgentMail(const ProcessIdent& receiver, ZEBMail& mail) override;
    void sendUrgentMail(const ProcessIdent& receiver, ZEBMail& mail) override;
    bool sendMailTimeout(const ProcessIdent& receiver, ZEBMail& mail, std::int32_t ms) override;
    void sendMail(const ProcessIdent& receiver, ZEBMail& mail) override;
    bool sendUrgentMailTimeout(const ProcessIdent& receiver, ZEBMail& mail, std::int32_t ms) override;
    void registerMailBox(const ProcessIdent& receiver, OSH_Mailbox mailbox) override;
    void setRemoteMailBox(OSH_Mailbox mailbox) override;

    std::int32_t count() const { return m_count.load(std::memory_order_acquire); }
    // Test support: forgets every registration and the remote mailbox.
    void resetForTest();

private:
    struct Registration {
        bool used = false;
        std::int32_t processId = 0;
        std::int32_t instance = 0;
        OSH_Mailbox mailbox;
    };

    MailServer();
    ~MailServer() = default;

    // The mailbox a mail for the receiver goes to; a null handle when there is none.
    OSH_Mailbox lookup(const ProcessIdent& receiver);
    // Looks the receiver up and stamps it into the mail; false (after the operation's own
    // assertion at lookupFailureLine) when there is no mailbox.
    bool prepare(const ProcessIdent& receiver, ZEBMail& mail, OSH_Mailbox& mailbox, int lookupFailureLine);

    ProcessMapHolder m_processMap;
    Registration* m_table;
    std::atomic<std::int32_t> m_count{0};
    std::int32_t m_capacity = kCapacity;
    OSH_Mailbox m_remote;
    std::mutex m_registerMutex;
};

// Makes sure the mail server exists before a member that sends through it.
struct MailServerHolder {
    MailServerHolder() { MailServer::instance(); }
};
