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
#include "Base/ZEBGeneral/Source/thread/WorkerProcess.h"

namespace zeb::thread::detail {

class ZEBWorkerThreadImpl : public WorkerProcess<ZEBProcess> {
public:
    ZEBWorkerThreadImpl(long processId, long instance, int priority, int stackSize, int mailboxLength,
                        const char* name)
        : WorkerProcess(priority, static_cast<std::int32_t>(processId), static_cast<std::int32_t>(instance),
                        priority, stackSize, mailboxLength, name),
          m_wakeUp(name != nullptr ? name : "ZEBWorkerThreadImpl.m_...Event") {
        m_wakeUp.reset();
    }

    ZEBWorkerThreadImpl(int priority, int stackSize, const char* name)
        : WorkerProcess(priority, priority, stackSize, name),
          m_wakeUp(name != nullptr ? name : "ZEBWorkerThreadImpl.m_...Event") {
        m_wakeUp.reset();
    }

    // The worker loop; never returns. An exception from a runnable leaves it on purpose.
    void run() override {
        rememberCurrentThread();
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
    void requireMailbox() const {
        if (mailbox().mailbox == nullptr) {
            ZEB_THROW(zeb::exception::NotSupportedOperationException, "The thread has no mailbox");
        }
    }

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
