#include "Base/ZEBGeneral/Source/thread/ZEBWorkerThread.h"

#include <atomic>
#include <mutex>
#include <thread>

#include "Base/Hw/Posix/ShellEvent.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/memory/LockingPolicy.h"
#include "Base/ZEBGeneral/Source/MailServer.h"
#include "Base/ZEBGeneral/Source/Message.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"
#include "Base/ZEBGeneral/Source/ZEBProcess.h"
#include "Base/ZEBGeneral/Source/event/CompletionEvent.h"
#include "Base/ZEBGeneral/Source/mail/IPostOffice.h"

namespace zeb::thread::detail {

class ZEBWorkerThreadImpl : public ZEBProcess, public zeb::mail::IPostOffice {
public:
    ZEBWorkerThreadImpl(long processId, long instance, int priority, int stackSize, int mailboxLength,
                        const char* name)
        : ZEBProcess(static_cast<std::int32_t>(processId), static_cast<std::int32_t>(instance), priority,
                     stackSize, mailboxLength, name),
          m_priority(priority), m_wakeUp(name != nullptr ? name : "ZEBWorkerThreadImpl.m_...Event") {
        init();
    }

    ZEBWorkerThreadImpl(int priority, int stackSize, const char* name)
        : ZEBProcess(priority, stackSize, name), m_priority(priority),
          m_wakeUp(name != nullptr ? name : "ZEBWorkerThreadImpl.m_...Event") {
        init();
    }

    // The worker loop; never returns. An exception from a runnable leaves it on purpose.
    void run() override {
        m_threadId.store(std::this_thread::get_id());
        for (;;) {
            m_wakeUp.wait();
            m_wakeUp.reset();
            IRunnable* r = m_runnable.load();
            if (r != nullptr) {
                r->run();
            } else {
                // Woken without work: nothing to do but carry on.
                ZEB_ASSERT_FAILED();
            }
            IRunnable* done = m_runnable.exchange(nullptr);
            zeb::events::IEventDispatcher* pDispatcher = m_dispatcher.exchange(nullptr);
            // Idle before the report, so that its receiver may hand over the next job at once.
            m_busy.exchange(0);
            if (pDispatcher != nullptr) {
                zeb::events::EventPtr spCompletion(new zeb::events::CompletionEvent(2, 0, done));
                pDispatcher->dispatch(spCompletion);
            }
        }
    }

    void execute(IRunnable* r, zeb::events::IEventDispatcher* pDispatcher) {
        zeb::assert::assertNotNull(r, "r", __FILE__, __LINE__);
        {
            std::lock_guard<zeb::thread::CriticalSection> lock(m_lock);
            if (m_busy.load() == -1) {
                ZEB_THROW(zeb::exception::IllegalStateException, "I'm busy");
            }
            m_runnable.store(r);
            m_dispatcher.store(pDispatcher);
            m_busy.exchange(-1);
        }
        m_wakeUp.set();
    }

    bool isBusy() const { return m_busy.load() == -1; }

    bool isCurrentThread() const { return m_threadId.load() == std::this_thread::get_id(); }

    void setThreadPriority(int priority) {
        m_priority = priority;
        ZEBProcessBase::setPriority(priority);
    }
    int threadPriority() const { return m_priority; }

    // ---- sender office
    void sendMail(Message& message) override { ZEBProcessBase::sendMail(m_defaultReceiver, message); }
    void sendMail(const ProcessIdent& receiver, Message& message) override {
        ZEBProcessBase::sendMail(receiver, message);
    }
    bool sendMailTimeout(Message& message, std::int32_t ms) override {
        return ZEBProcessBase::sendMailTimeout(m_defaultReceiver, message, ms);
    }
    bool sendMailTimeout(const ProcessIdent& receiver, Message& message, std::int32_t ms) override {
        return ZEBProcessBase::sendMailTimeout(receiver, message, ms);
    }
    void sendUrgentMail(Message& message) override {
        ZEBProcessBase::sendUrgentMail(m_defaultReceiver, message);
    }
    void sendUrgentMail(const ProcessIdent& receiver, Message& message) override {
        ZEBProcessBase::sendUrgentMail(receiver, message);
    }
    bool sendUrgentMailTimeout(Message& message, std::int32_t ms) override {
        return ZEBProcessBase::sendUrgentMailTimeout(m_defaultReceiver, message, ms);
    }
    bool sendUrgentMailTimeout(const ProcessIdent& receiver, Message& message, std::int32_t ms) override {
        return ZEBProcessBase::sendUrgentMailTimeout(receiver, message, ms);
    }
    bool trySendMail(Message& message) override {
        return ZEBProcessBase::trySendMail(m_defaultReceiver, message);
    }
    bool trySendMail(const ProcessIdent& receiver, Message& message) override {
        return ZEBProcessBase::trySendMail(receiver, message);
    }
    bool trySendUrgentMail(Message& message) override {
        return ZEBProcessBase::trySendUrgentMail(m_defaultReceiver, message);
    }
    bool trySendUrgentMail(const ProcessIdent& receiver, Message& message) override {
        return ZEBProcessBase::trySendUrgentMail(receiver, message);
    }

    // ---- receiver office; an anonymous worker has no mailbox to read
    void receiveMail(ZEBMail& mail) override {
        requireMailbox();
        waitMail(mail);
    }
    bool receiveMail(ZEBMail& mail, std::int32_t timeoutMs) override {
        requireMailbox();
        return waitMailTimeout(mail, timeoutMs);
    }
    bool tryReceiveMail(ZEBMail& mail) override {
        requireMailbox();
        return pollMail(mail);
    }

private:
    void init() {
        m_wakeUp.reset();
        m_defaultReceiver = processIdent();
    }

    void requireMailbox() const {
        if (mailbox().mailbox == nullptr) {
            ZEB_THROW(zeb::exception::NotSupportedOperationException, "The thread has no mailbox");
        }
    }

    ProcessIdent m_defaultReceiver;
    std::atomic<std::thread::id> m_threadId{};
    std::atomic<std::int32_t> m_busy{0};
    int m_priority;
    zeb::thread::CriticalSection m_lock;
    ShellEvent m_wakeUp;
    std::atomic<IRunnable*> m_runnable{nullptr};
    std::atomic<zeb::events::IEventDispatcher*> m_dispatcher{nullptr};
};

} // namespace zeb::thread::detail

namespace zeb::thread {

ZEBWorkerThread::ZEBWorkerThread(long processId, long instance, int priority, int stackSize,
                                 int mailboxLength, const char* name)
    : m_pImpl(
          new detail::ZEBWorkerThreadImpl(processId, instance, priority, stackSize, mailboxLength, name)) {}

ZEBWorkerThread::ZEBWorkerThread(int priority, int stackSize, const char* name)
    : m_pImpl(new detail::ZEBWorkerThreadImpl(priority, stackSize, name)) {}

ZEBWorkerThread::~ZEBWorkerThread() {
    // The process stays in the process registry and its thread may still refer to the
    // record, so the record is kept; the platform owns the thread until the program ends.
    m_pImpl = nullptr;
}

ZEBString ZEBWorkerThread::getName() const {
    return m_pImpl->name();
}

bool ZEBWorkerThread::isCurrentThread() const {
    return m_pImpl->isCurrentThread();
}

void ZEBWorkerThread::setPriority(int priority) {
    m_pImpl->setThreadPriority(priority);
}

int ZEBWorkerThread::getPriority() const {
    return m_pImpl->threadPriority();
}

bool ZEBWorkerThread::isBusy() const {
    return m_pImpl->isBusy();
}

void ZEBWorkerThread::execute(IRunnable* r, zeb::events::IEventDispatcher* pCompletionDispatcher) {
    m_pImpl->execute(r, pCompletionDispatcher);
}

zeb::mail::IPostOffice* ZEBWorkerThread::getPostOffice() const {
    return m_pImpl;
}

} // namespace zeb::thread
