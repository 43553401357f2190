#pragma once

#include "Base/ZEBGeneral/Source/thread/ISyncWorkerThread.h"

namespace zeb::mail {
class IPostOffice;
}

namespace zeb::thread {

namespace detail {
class ZEBSyncWorkerThreadImpl;
}

// A worker thread whose OS thread is a member of a synchronisation group: it waits for the
// group's master and forwards every cycle hook, under one lock, to the runnable machine, which
// calls the handed-over runnable. start and finish may come from any thread at any time.
class ZEBSyncWorkerThread : public ISyncWorkerThread {
public:
    ZEBSyncWorkerThread(long processId, long instance, int priority, int stackSize, int mailboxLength,
                        const char* name, int syncGroup);
    // Takes the runnable back; the implementation and its OS thread live on in the cycle.
    ~ZEBSyncWorkerThread() override;
    ZEBSyncWorkerThread(const ZEBSyncWorkerThread&) = delete;
    ZEBSyncWorkerThread& operator=(const ZEBSyncWorkerThread&) = delete;

    ZEBString getName() const override;
    bool isCurrentThread() const override;
    void setPriority(int priority) override;
    int getPriority() const override;
    int getCycleTime() const override;
    bool isBusy() const override;
    void start(ISyncRunnable* r) override;
    void finish() override;

    // Mail as this thread's process.
    zeb::mail::IPostOffice* getPostOffice() const;

private:
    detail::ZEBSyncWorkerThreadImpl* m_pImpl;
};

} // namespace zeb::thread
