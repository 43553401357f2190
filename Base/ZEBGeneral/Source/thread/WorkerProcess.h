#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <utility>

#include "Base/ZEBBasic/Source/memory/LockingPolicy.h"
#include "Base/ZEBGeneral/Source/Message.h"
#include "Base/ZEBGeneral/Source/mail/IPostOffice.h"

namespace zeb::thread::detail {

// What both kinds of worker thread share on top of their process: the busy flag, the own
// thread's identity, the priority as last set, and a sender office that mails as the
// process, by default to itself. The receiver office depends on the process kind and is
// left to the worker.
template <class Process> class WorkerProcess : public Process, public zeb::mail::IPostOffice {
public:
    template <class... Args>
    explicit WorkerProcess(int priority, Args&&... processArgs)
        : Process(std::forward<Args>(processArgs)...), m_priority(priority) {
        m_defaultReceiver = this->processIdent();
    }

    bool isBusy() const { return m_busy.load() == -1; }
    bool isCurrentThread() const { return m_threadId.load() == std::this_thread::get_id(); }
    void setThreadPriority(int priority) {
        m_priority = priority;
        Process::setPriority(priority);
    }
    int threadPriority() const { return m_priority; }

    // ---- sender office
    void sendMail(Message& message) override { Process::sendMail(m_defaultReceiver, message); }
    void sendMail(const ProcessIdent& receiver, Message& message) override {
        Process::sendMail(receiver, message);
    }
    bool sendMailTimeout(Message& message, std::int32_t ms) override {
        return Process::sendMailTimeout(m_defaultReceiver, message, ms);
    }
    bool sendMailTimeout(const ProcessIdent& receiver, Message& message, std::int32_t ms) override {
        return Process::sendMailTimeout(receiver, message, ms);
    }
    void sendUrgentMail(Message& message) override { Process::sendUrgentMail(m_defaultReceiver, message); }
    void sendUrgentMail(const ProcessIdent& receiver, Message& message) override {
        Process::sendUrgentMail(receiver, message);
    }
    bool sendUrgentMailTimeout(Message& message, std::int32_t ms) override {
        return Process::sendUrgentMailTimeout(m_defaultReceiver, message, ms);
    }
    bool sendUrgentMailTimeout(const ProcessIdent& receiver, Message& message, std::int32_t ms) override {
        return Process::sendUrgentMailTimeout(receiver, message, ms);
    }
    bool trySendMail(Message& message) override { return Process::trySendMail(m_defaultReceiver, message); }
    bool trySendMail(const ProcessIdent& receiver, Message& message) override {
        return Process::trySendMail(receiver, message);
    }
    bool trySendUrgentMail(Message& message) override {
        return Process::trySendUrgentMail(m_defaultReceiver, message);
    }
    bool trySendUrgentMail(const ProcessIdent& receiver, Message& message) override {
        return Process::trySendUrgentMail(receiver, message);
    }

protected:
    void rememberCurrentThread() { m_threadId.store(std::this_thread::get_id()); }

    ProcessIdent m_defaultReceiver;
    std::atomic<std::int32_t> m_busy{0};
    zeb::thread::CriticalSection m_lock;

private:
    std::atomic<std::thread::id> m_threadId{};
    int m_priority;
};

} // namespace zeb::thread::detail
