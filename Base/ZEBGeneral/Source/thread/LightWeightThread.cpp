#include "Base/ZEBGeneral/Source/thread/LightWeightThread.h"

#include <atomic>
#include <mutex>

#include "Base/Hw/Posix/ShellEvent.h"
#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/memory/LockingPolicy.h"
#include "Base/ZEBGeneral/Source/Exception/GlobalSafetyActuationConfigurationProvider.h"
#include "Base/ZEBGeneral/Source/OsShell.h"
#include "Base/ZEBGeneral/Source/Task.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"

namespace zeb::thread::detail {

class LightWeightThreadImpl : public Task {
public:
    LightWeightThreadImpl(const ZEBString& name, std::int32_t priority, int stackSize, int mailboxLength)
        : Task(nullptr,
               zeb::exception::GlobalSafetyActuationConfigurationProvider::instance().getConfiguration(),
               &zeb::hw::OsShell::instance()),
          m_name(name), m_priority(priority),
          m_invokeEvent(name.length() > 0 ? name.text() : "LightWeightThreadImpl.m_inv..."),
          m_doneEvent(name.length() > 0 ? name.text() : "LightWeightThreadImpl.m_exe...") {
        osShell()->createMailbox(m_mailbox, ZEBMail::mailSize(), mailboxLength, m_name.text());
        m_invokeEvent.reset();
        m_doneEvent.reset();
        const int index = osShell()->createProcess(m_name.text(), &Task::taskEntry, priority, stackSize,
                                                   static_cast<Task*>(this));
        registerTask(static_cast<std::uint32_t>(index));
    }

    void run() override {
        m_threadId.store(osShell()->currentThreadId());
        for (;;) {
            do {
                m_invokeEvent.wait();
                m_invokeEvent.reset();
            } while (!m_busy.load());
            try {
                m_runnable.load()->run();
            } catch (...) {
                // Waiting callers are released first; then the thread dies with the error.
                finish();
                throw;
            }
            finish();
        }
    }

    void invoke(IRunnable* r) {
        zeb::assert::assertNotNull(r, "r", __FILE__, __LINE__);
        {
            std::lock_guard<zeb::thread::CriticalSection> lock(m_lock);
            if (m_busy.load()) {
                ZEB_THROW(zeb::exception::IllegalStateException, "I'm busy");
            }
            m_runnable.store(r);
            m_busy.store(true);
        }
        m_invokeEvent.set();
    }

    bool waitIdle() {
        if (isCurrentThread()) {
            return false;
        }
        while (m_busy.load()) {
            // Bounded steps: with several waiters one may reset the event before another
            // has seen it; the flag is tested again after each step.
            if (m_doneEvent.waitTimeout(kIdlePollMs)) {
                m_doneEvent.reset();
            }
        }
        return true;
    }

    void sendMail(const ZEBMail& mail) { osShell()->send(m_mailbox, mail.image()); }

    bool receiveMail(ZEBMail& mail, std::int32_t timeoutMs) {
        if (!isCurrentThread()) {
            ZEB_THROW(zeb::exception::IllegalStateException, "Only this thread may read messages.");
        }
        if (timeoutMs == 0) {
            return osShell()->tryReceive(m_mailbox, mail.image());
        }
        if (timeoutMs == -1) {
            return osShell()->receive(m_mailbox, mail.image());
        }
        return osShell()->receiveTimeout(m_mailbox, mail.image(), static_cast<std::uint32_t>(timeoutMs));
    }

    bool isCurrentThread() const {
        const std::uint32_t id = m_threadId.load();
        return id != 0 && id == osShell()->currentThreadId();
    }
    bool isBusy() const { return m_busy.load(); }
    const ZEBString& name() const { return m_name; }
    std::int32_t priority() const { return m_priority; }
    void changePriority(std::int32_t priority) {
        m_priority = priority;
        Task::setPriority(priority);
    }

private:
    static constexpr std::uint32_t kIdlePollMs = 100;

    void finish() {
        std::lock_guard<zeb::thread::CriticalSection> lock(m_lock);
        m_busy.store(false);
        m_runnable.store(nullptr);
        m_doneEvent.set();
    }

    ZEBString m_name;
    std::int32_t m_priority;
    std::atomic<std::uint32_t> m_threadId{0};
    std::atomic<bool> m_busy{false};
    zeb::thread::CriticalSection m_lock;
    ShellEvent m_invokeEvent;
    ShellEvent m_doneEvent;
    std::atomic<IRunnable*> m_runnable{nullptr};
};

} // namespace zeb::thread::detail

namespace zeb::thread {

LightWeightThread::LightWeightThread(const ZEBString& name, std::int32_t priority, int stackSize,
                                     int mailboxLength)
    : m_pImpl(new detail::LightWeightThreadImpl(name, priority, stackSize, mailboxLength)) {}

LightWeightThread::~LightWeightThread() {
    // The record stays: its thread and the task registry still refer to it.
    m_pImpl = nullptr;
}

ZEBString LightWeightThread::getName() const {
    return m_pImpl->name();
}

bool LightWeightThread::isCurrentThread() const {
    return m_pImpl->isCurrentThread();
}

void LightWeightThread::setPriority(int priority) {
    m_pImpl->changePriority(priority);
}

int LightWeightThread::getPriority() const {
    return m_pImpl->priority();
}

bool LightWeightThread::isBusy() const {
    return m_pImpl->isBusy();
}

bool LightWeightThread::waitIdle() {
    return m_pImpl->waitIdle();
}

void LightWeightThread::invoke(IRunnable* r) {
    m_pImpl->invoke(r);
}

void LightWeightThread::sendMail(const ZEBMail& mail) {
    m_pImpl->sendMail(mail);
}

bool LightWeightThread::receiveMail(ZEBMail& mail, std::int32_t timeoutMs) {
    return m_pImpl->receiveMail(mail, timeoutMs);
}

} // namespace zeb::thread
