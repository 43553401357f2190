#include "Base/ZEBGeneral/Source/ZEBProcess.h"

#include <mutex>
#include <vector>

#include "Base/Hw/Posix/OsShell.h"
#include "Base/ZEBBasic/Include/ZEBMap.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBGeneral/Source/CanToProcessMapper.h"
#include "Base/ZEBGeneral/Source/Exception/GlobalSafetyActuationConfigurationProvider.h"
#include "Base/ZEBGeneral/Source/Message.h"
#include "Base/ZEBGeneral/Source/OwnNode.h"
#include "Base/ZEBGeneral/Source/TaskBody.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"

namespace {

// Filled by the constructors on the start-up thread before any process runs and read
// afterwards. The lock is for processes made later (worker threads, tests): the map's index
// moves on insertion, so no reader may walk it meanwhile. Never destroyed: threads may still
// look processes up while the program ends.
ZEBMap<ProcessIdent, ZEBProcessBase*>& processRegistry() {
    static auto* registry = new ZEBMap<ProcessIdent, ZEBProcessBase*>();
    return *registry;
}

std::mutex& registryMutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
}

// The error indication of a process body that ended in an exception; nothing to show on
// the PC.
void errorIndication(int /*code*/, int /*value*/) {}

} // namespace

ZEBProcessBase::ZEBProcessBase(std::int32_t priority, std::int32_t stackSize, const char* name,
                               zeb::exception::IExceptionHandler* handler,
                               const zeb::exception::ISafetyActuationConfiguration& configuration) {
    construct(-2, 0, false, priority, stackSize, 0, name, handler, configuration);
}

ZEBProcessBase::ZEBProcessBase(std::int32_t processId, std::int32_t instance, std::int32_t priority,
                               std::int32_t stackSize, std::int32_t mailboxLength, const char* name,
                               zeb::exception::IExceptionHandler* handler,
                               const zeb::exception::ISafetyActuationConfiguration& configuration) {
    construct(processId, instance, true, priority, stackSize, mailboxLength, name, handler, configuration);
}

ZEBProcessBase::ZEBProcessBase(std::int32_t processId, std::int32_t priority, std::int32_t stackSize,
                               std::int32_t mailboxLength, const char* name,
                               zeb::exception::IExceptionHandler* handler,
                               const zeb::exception::ISafetyActuationConfiguration& configuration) {
    construct(processId, 0, true, priority, stackSize, mailboxLength, name, handler, configuration);
}

void ZEBProcessBase::construct(std::int32_t processId, std::int32_t instance, bool withIdent,
                               std::int32_t priority, std::int32_t stackSize, std::int32_t mailboxLength,
                               const char* name, zeb::exception::IExceptionHandler* handler,
                               const zeb::exception::ISafetyActuationConfiguration& configuration) {
    if (withIdent && mailboxLength >= 1) {
        // Named after the process; "NMB<index>" when it has no name.
        oshCreateNamedMailbox(m_mailbox, ZEBMail::mailSize(), mailboxLength, name, nullptr);
    }
    m_name = ZEBString(name != nullptr ? name : "NoName");
    m_handler = handler;
    m_protected = configuration.firstFlag() ? 1 : 0;
    m_ident = withIdent ? ProcessIdent(processId, instance, ownNodeNumber()) : ProcessIdent();
    if (withIdent) {
        MailServer::instance()->registerMailBox(m_ident, m_mailbox);
    }
    ZEBMap<ProcessIdent, ZEBProcessBase*>& registry = processRegistry();
    {
        std::lock_guard<std::mutex> lock(registryMutex());
        if (registry.capacity() == 0) {
            // Only once: a later reserve would empty the map.
            registry.reserve(kRegistryCapacity);
        }
    }
    m_processIndex = oshCreateProcess(m_name.text(), &ZEBProcessBase::threadEntry, priority, stackSize, this);
    // An equal ident takes over the entry; a full registry asserts and stores nothing.
    std::lock_guard<std::mutex> lock(registryMutex());
    ZEBProcessBase*& slot = registry.findOrInsert(m_ident);
    slot = this;
}

void ZEBProcessBase::threadEntry(void* argument) {
    auto* process = static_cast<ZEBProcessBase*>(argument);
    if (process->m_protected != 0) {
        process->runProtected();
        return;
    }
    runTaskBody([process] { process->run(); }, [] { errorIndication(10, -2); });
}

void ZEBProcessBase::runProtected() {
    zeb::exception::ThreadInfo info;
    info.setName(m_name);
    info.setIdent(m_ident);
    runTaskBodyHandled(m_handler, info, [this] { run(); });
    idleForever();
}

void ZEBProcessBase::idleForever() {
    for (;;) {
        ZEBMail mail;
        if (m_mailbox.mailbox != nullptr) {
            oshReceiveMail(m_mailbox, mail.image());
        } else {
            oshSleep(kIdleSleepMs);
        }
    }
}

void ZEBProcessBase::waitMail(ZEBMail& mail) {
    oshReceiveMail(m_mailbox, mail.image());
}

bool ZEBProcessBase::waitMailTimeout(ZEBMail& mail, std::int32_t ms) {
    return oshReceiveMailTimeout(m_mailbox, mail.image(), static_cast<std::uint32_t>(ms));
}

bool ZEBProcessBase::pollMail(ZEBMail& mail) {
    return oshTryReceiveMail(m_mailbox, mail.image());
}

void ZEBProcessBase::setPriority(std::int32_t priority) {
    oshSetProcessPriority(m_processIndex, priority);
}

ZEBMail ZEBProcessBase::makeMail() const {
    return ZEBMail(m_ident.processId(), m_ident.instance());
}

void ZEBProcessBase::sendMail(const ProcessIdent& receiver, Message& message) {
    ZEBMail mail = makeMail();
    MailServer::instance()->sendMail(receiver, message.toMail(mail));
}

bool ZEBProcessBase::sendMailTimeout(const ProcessIdent& receiver, Message& message, std::int32_t ms) {
    ZEBMail mail = makeMail();
    return MailServer::instance()->sendMailTimeout(receiver, message.toMail(mail), ms);
}

void ZEBProcessBase::sendUrgentMail(const ProcessIdent& receiver, Message& message) {
    ZEBMail mail = makeMail();
    MailServer::instance()->sendUrgentMail(receiver, message.toMail(mail));
}

bool ZEBProcessBase::sendUrgentMailTimeout(const ProcessIdent& receiver, Message& message, std::int32_t ms) {
    ZEBMail mail = makeMail();
    return MailServer::instance()->sendUrgentMailTimeout(receiver, message.toMail(mail), ms);
}

bool ZEBProcessBase::trySendMail(const ProcessIdent& receiver, Message& message) {
    ZEBMail mail = makeMail();
    return MailServer::instance()->trySendMail(receiver, message.toMail(mail));
}

bool ZEBProcessBase::trySendUrgentMail(const ProcessIdent& receiver, Message& message) {
    ZEBMail mail = makeMail();
    return MailServer::instance()->trySendUrgentMail(receiver, message.toMail(mail));
}

void ZEBProcessBase::subscribeMail(std::int32_t messageId) {
    m_subscribedMailIds.pushBack(messageId);
}

bool ZEBProcessBase::isSubscribed(std::int32_t messageId) const {
    for (std::int32_t id : m_subscribedMailIds) {
        if (id == messageId) {
            return true;
        }
    }
    return false;
}

namespace {
const zeb::exception::ISafetyActuationConfiguration& globalConfiguration() {
    return zeb::exception::GlobalSafetyActuationConfigurationProvider::instance().getConfiguration();
}
} // namespace

ZEBProcess::ZEBProcess(std::int32_t priority, std::int32_t stackSize, const char* name,
                       zeb::exception::IExceptionHandler* handler)
    : ZEBProcessBase(priority, stackSize, name, handler, globalConfiguration()) {}

ZEBProcess::ZEBProcess(std::int32_t processId, std::int32_t instance, std::int32_t priority,
                       std::int32_t stackSize, std::int32_t mailboxLength, const char* name,
                       zeb::exception::IExceptionHandler* handler)
    : ZEBProcessBase(processId, instance, priority, stackSize, mailboxLength, name, handler,
                     globalConfiguration()) {}

ZEBProcess::ZEBProcess(std::int32_t processId, std::int32_t priority, std::int32_t stackSize,
                       std::int32_t mailboxLength, const char* name,
                       zeb::exception::IExceptionHandler* handler)
    : ZEBProcessBase(processId, priority, stackSize, mailboxLength, name, handler, globalConfiguration()) {}

void ZEBProcess::subscribeCanMail(const CanIdentity& request) {
    // The mapper reports a missing mapper itself.
    ::subscribeCanMail(processIdent().processId(), request);
}

bool publishMail(const ProcessIdent& excluded, Message& message, int retryRounds) {
    ZEBMap<ProcessIdent, ZEBProcessBase*>& registry = processRegistry();
    const std::int32_t messageId = message.messageId();

    // Receivers still owed the mail. A receiver that took it is never sent it again, and a
    // full mailbox no longer makes the others receive copies every round.
    std::vector<ZEBProcessBase*> pending;
    {
        std::lock_guard<std::mutex> lock(registryMutex());
        for (int p = 0; p < registry.count(); ++p) {
            ZEBProcessBase* process = registry.valueAt(p);
            if (process != nullptr && !(registry.keyAt(p) == excluded) && process->isSubscribed(messageId)) {
                pending.push_back(process);
            }
        }
    }

    for (int round = 0;; ++round) {
        std::vector<ZEBProcessBase*> refused;
        for (ZEBProcessBase* process : pending) {
            const ProcessIdent receiver = process->processIdent();
            // The sender fields carry the receiving process's own id.
            ZEBMail mail(receiver.processId(), receiver.instance());
            if (!MailServer::instance()->trySendUrgentMail(receiver, message.toMail(mail))) {
                refused.push_back(process);
            }
        }
        pending.swap(refused);
        if (pending.empty()) {
            return true;
        }
        if (round >= retryRounds) {
            break;
        }
        oshSleep(kPublishMailRetryPauseMs);
    }
    for (ZEBProcessBase* process : pending) {
        ZEB_ASSERT_VALUE(process->processIdent().processId());
    }
    return false;
}

ZEBProcessBase* findProcess(const ProcessIdent& ident) {
    std::lock_guard<std::mutex> lock(registryMutex());
    ZEBProcessBase* process = nullptr;
    return processRegistry().find(ident, process) ? process : nullptr;
}

int registeredProcessCount() {
    return processRegistry().count();
}
