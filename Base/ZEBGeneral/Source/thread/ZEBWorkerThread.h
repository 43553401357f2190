#pragma once

#include <cstdint>

#include "Base/ZEBGeneral/Source/thread/IWorkerThread.h"

namespace zeb::mail {
class IPostOffice;
}

namespace zeb::thread {

namespace detail {
class ZEBWorkerThreadImpl;
}

// A framework process that runs one runnable at a time on request. The thread is created
// suspended and runs once the platform starts all processes. A runnable that throws is not
// caught here: the process base hands the exception to the thread's exception handler and
// the thread stays busy for good.
class ZEBWorkerThread : public IWorkerThread {
public:
    // A named process of the own node with a mailbox registered at the mail server.
    ZEBWorkerThread(long processId, long instance, int priority, int stackSize, int mailboxLength,
                    const char* name);
    // Without ident (process id -2), mailbox or registration.
    ZEBWorkerThread(int priority, int stackSize, const char* name);
    // Only when the loop will never be woken again: the OS thread is not stopped.
    ~ZEBWorkerThread() override;
    ZEBWorkerThread(const ZEBWorkerThread&) = delete;
    ZEBWorkerThread& operator=(const ZEBWorkerThread&) = delete;

    ZEBString getName() const override;
    bool isCurrentThread() const override;
    void setPriority(int priority) override;
    int getPriority() const override;
    bool isBusy() const override;
    void execute(IRunnable* r, zeb::events::IEventDispatcher* pCompletionDispatcher) override;

    // Mail as this thread's process; receiving needs the named form.
    zeb::mail::IPostOffice* getPostOffice() const;

private:
    detail::ZEBWorkerThreadImpl* m_pImpl;
};

} // namespace zeb::thread
