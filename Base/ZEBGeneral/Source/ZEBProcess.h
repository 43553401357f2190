#pragma once

#include <cstdint>

#include "Base/Hw/Posix/Mailbox.h"
#include "Base/ZEBBasic/Include/ZEBList.h"
#include "Base/ZEBBasic/Source/ProcessIdent.h"
#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBGeneral/Source/MailServer.h"

class Message;
class ZEBMail;
struct CanIdentity;

namespace zeb::exception {
class IExceptionHandler;
class ISafetyActuationConfiguration;
} // namespace zeb::exception

// A framework process: a named thread with a fixed priority and an ident by which mails
// reach it. Created suspended during start-up and let run together with all others.
class ZEBProcessBase {
public:
    static constexpr int kRegistryCapacity = 128;
    static constexpr std::uint32_t kIdleSleepMs = 10000;

    // No mailbox, not registered at the mail server; ident (own node, 0, -2).
    ZEBProcessBase(std::int32_t priority, std::int32_t stackSize, const char* name,
                   zeb::exception::IExceptionHandler* handler,
                   const zeb::exception::ISafetyActuationConfiguration& configuration);
    ZEBProcessBase(std::int32_t processId, std::int32_t instance, std::int32_t priority,
                   std::int32_t stackSize, std::int32_t mailboxLength, const char* name,
                   zeb::exception::IExceptionHandler* handler,
                   const zeb::exception::ISafetyActuationConfiguration& configuration);
    ZEBProcessBase(std::int32_t processId, std::int32_t priority, std::int32_t stackSize,
                   std::int32_t mailboxLength, const char* name, zeb::exception::IExceptionHandler* handler,
                   const zeb::exception::ISafetyActuationConfiguration& configuration);

    // The process body.
    virtual void run() = 0;
    // Protected processes end here after their body: drop every mail, or sleep.
    virtual void idleForever();

    ProcessIdent processIdent() const { return m_ident; }
    const ZEBString& name() const { return m_name; }
    OSH_Mailbox mailbox() const { return m_mailbox; }
    std::int32_t processIndex() const { return m_processIndex; }
    bool isProtected() const { return m_protected != 0; }

    void waitMail(ZEBMail& mail);
    bool waitMailTimeout(ZEBMail& mail, std::int32_t ms);
    bool pollMail(ZEBMail& mail);
    void setPriority(std::int32_t priority);

    void sendMail(const ProcessIdent& receiver, Message& message);
    bool sendMailTimeout(const ProcessIdent& receiver, Message& message, std::int32_t ms);
    void sendUrgentMail(const ProcessIdent& receiver, Message& message);
    bool sendUrgentMailTimeout(const ProcessIdent& receiver, Message& message, std::int32_t ms);
    bool trySendMail(const ProcessIdent& receiver, Message& message);
    bool trySendUrgentMail(const ProcessIdent& receiver, Message& message);

    // Adds a message id that publishMail delivers to this process (duplicates are kept).
    // Normally called by the process itself at the start of run, before others publish.
    void subscribeMail(std::int32_t messageId);
    bool isSubscribed(std::int32_t messageId) const;

protected:
    virtual ~ZEBProcessBase() = default;

private:
    void construct(std::int32_t processId, std::int32_t instance, bool withIdent, std::int32_t priority,
                   std::int32_t stackSize, std::int32_t mailboxLength, const char* name,
                   zeb::exception::IExceptionHandler* handler,
                   const zeb::exception::ISafetyActuationConfiguration& configuration);
    ZEBMail makeMail() const;
    static void threadEntry(void* argument);
    void runProtected();

    ProcessIdent m_ident;
    OSH_Mailbox m_mailbox;
    std::int32_t m_processIndex = 0;
    MailServerHolder m_mailServer;
    ZEBString m_name;
    ZEBList<std::int32_t> m_subscribedMailIds;
    zeb::exception::IExceptionHandler* m_handler = nullptr;
    std::uint8_t m_protected = 0;
};

// The usual base of the system's processes: the same three forms, with the global
// safety-actuation configuration.
class ZEBProcess : public ZEBProcessBase {
public:
    ZEBProcess(std::int32_t priority, std::int32_t stackSize, const char* name,
               zeb::exception::IExceptionHandler* handler = nullptr);
    ZEBProcess(std::int32_t processId, std::int32_t instance, std::int32_t priority, std::int32_t stackSize,
               std::int32_t mailboxLength, const char* name,
               zeb::exception::IExceptionHandler* handler = nullptr);
    ZEBProcess(std::int32_t processId, std::int32_t priority, std::int32_t stackSize,
               std::int32_t mailboxLength, const char* name,
               zeb::exception::IExceptionHandler* handler = nullptr);

    // Receives the CAN mails of the identity as process mail through the node's CAN-to-process
    // mapper; without a mapper it is reported and nothing is registered.
    void subscribeCanMail(const CanIdentity& request);

    bool cycleFlag() const { return m_cycle != 0; }
    void setCycleFlag(bool on) { m_cycle = on ? 1 : 0; }

private:
    std::uint8_t m_cycle = 1;
};

// How many times publishMail sends again to the subscribers whose mailbox was full.
inline constexpr int kPublishMailRetryRounds = 100;
inline constexpr std::uint32_t kPublishMailRetryPauseMs = 100;

// Delivers the message to every registered process that subscribed its id, except the
// excluded one, as urgent mail without waiting. Receivers whose mailbox was full get it
// again every 100 ms, each until it is taken, at most retryRounds times; those still
// refusing then are reported. Returns true when every subscriber took the mail.
bool publishMail(const ProcessIdent& excluded, Message& message, int retryRounds = kPublishMailRetryRounds);

// The registered process of an ident, or none.
ZEBProcessBase* findProcess(const ProcessIdent& ident);
int registeredProcessCount();
