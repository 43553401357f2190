#include "Base/ZEBGeneral/Source/thread/ZEBSyncWorkerThread.h"

#include <atomic>
#include <mutex>
#include <thread>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/memory/LockingPolicy.h"
#include "Base/ZEBGeneral/Source/Message.h"
#include "Base/ZEBGeneral/Source/SyncProcess.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"
#include "Base/ZEBGeneral/Source/fsm/SyncRunnableFsm.h"
#include "Base/ZEBGeneral/Source/thread/WorkerProcess.h"

namespace zeb::thread::detail {

class ZEBSyncWorkerThreadImpl : public WorkerProcess<SyncProcess> {
public:
    ZEBSyncWorkerThreadImpl(long processId, long instance, int priority, int stackSize, int mailboxLength,
                            const char* name, int syncGroup)
        : WorkerProcess(priority, static_cast<std::int32_t>(processId), static_cast<std::int32_t>(instance),
                        priority, stackSize, mailboxLength, name, syncGroup) {}

    // ---- cycle hooks, on the thread's own OS thread
    void initEntry() override {
        rememberCurrentThread();
        std::lock_guard<zeb::thread::CriticalSection> lock(m_lock);
        m_machine.initEntry();
    }
    void initExecute() override {
        std::lock_guard<zeb::thread::CriticalSection> lock(m_lock);
        m_machine.initExecute();
    }
    void runEntry() override {
        std::lock_guard<zeb::thread::CriticalSection> lock(m_lock);
        m_machine.runEntry();
    }
    void runExecute() override {
        std::lock_guard<zeb::thread::CriticalSection> lock(m_lock);
        m_machine.runExecute();
    }
    void postRunExecute() override {
        std::lock_guard<zeb::thread::CriticalSection> lock(m_lock);
        m_machine.postRunExecute();
    }

    void start(ISyncRunnable* r) {
        zeb::assert::assertNotNull(r, "r", __FILE__, __LINE__);
        std::lock_guard<zeb::thread::CriticalSection> lock(m_lock);
        if (m_busy.load() == -1) {
            ZEB_THROW(zeb::exception::IllegalStateException, "I'm busy");
        }
        m_busy.exchange(-1);
        m_machine.newRunnable(r);
    }

    void finish() {
        std::lock_guard<zeb::thread::CriticalSection> lock(m_lock);
        m_machine.cancel();
        m_busy.exchange(0);
    }

    // ---- receiver office, on the thread's mailbox
    void receiveMail(ZEBMail& mail) override { waitMail(mail); }
    bool receiveMail(ZEBMail& mail, std::int32_t timeoutMs) override {
        return waitMailTimeout(mail, timeoutMs);
    }
    bool tryReceiveMail(ZEBMail& mail) override { return pollMail(mail); }

private:
    SyncRunnableFsm m_machine;
};

} // namespace zeb::thread::detail

namespace zeb::thread {

ZEBSyncWorkerThread::ZEBSyncWorkerThread(long processId, long instance, int priority, int stackSize,
                                         int mailboxLength, const char* name, int syncGroup)
    : m_pImpl(new detail::ZEBSyncWorkerThreadImpl(processId, instance, priority, stackSize, mailboxLength,
                                                  name, syncGroup)) {}

ZEBSyncWorkerThread::~ZEBSyncWorkerThread() {
    try {
        m_pImpl->finish();
    } catch (...) {
        // Nothing a destructor could do about it.
    }
    // The process keeps following the cycle and may still refer to its record.
    m_pImpl = nullptr;
}

ZEBString ZEBSyncWorkerThread::getName() const {
    return m_pImpl->name();
}
bool ZEBSyncWorkerThread::isCurrentThread() const {
    return m_pImpl->isCurrentThread();
}
void ZEBSyncWorkerThread::setPriority(int priority) {
    m_pImpl->setThreadPriority(priority);
}
int ZEBSyncWorkerThread::getPriority() const {
    return m_pImpl->threadPriority();
}
int ZEBSyncWorkerThread::getCycleTime() const {
    return ::cycleTime(0);
}
bool ZEBSyncWorkerThread::isBusy() const {
    return m_pImpl->isBusy();
}
void ZEBSyncWorkerThread::start(ISyncRunnable* r) {
    m_pImpl->start(r);
}
void ZEBSyncWorkerThread::finish() {
    m_pImpl->finish();
}
zeb::mail::IPostOffice* ZEBSyncWorkerThread::getPostOffice() const {
    return m_pImpl;
}

} // namespace zeb::thread
