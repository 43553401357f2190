#pragma once

// A synchronous context: an active context whose thread follows the node's synchronisation
// cycle instead of sleeping in its mailbox. At each phase (init entry, init execute, run
// entry, run execute, post-run execute) the context hands its handlers the phase's event
// (SyncEvent.h), takes the mails that have arrived and serves its queue, so that its
// components run once per cycle in step with the rest of the node.

#include "Base/ZEBBasic/Source/ProcessIdent.h"
#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBGeneral/Source/activecxt/ActiveContext.h"

namespace zeb::thread {
class ZEBSyncWorkerThread;
}

namespace zeb::activecxt {

class IActiveSyncContext : public IActiveContext {
public:
    ~IActiveSyncContext() override = default;
};

namespace detail {
class ActiveSyncContextImpl;
}

// Built with its services and entered in the event dispatcher registry under the given
// process ident; its thread (synchronisation group 0, created suspended) joins the cycle
// once the platform starts all processes, and serves the context from start on. Handlers
// run only on that thread, inside the phases; events dispatched from other threads wait for
// the next phase.
class ActiveSyncContext : public IActiveSyncContext {
public:
    static constexpr int kDefaultStackSize = 16384;
    static constexpr int kDefaultQueueLength = 100;
    static constexpr int kSyncGroup = 0;

    ActiveSyncContext(const char* name, const ProcessIdent& process, int priority, void* pLogGroup = nullptr);
    ActiveSyncContext(const char* name, const ProcessIdent& process, int priority, int stackSize,
                      int queueLength, void* pLogGroup = nullptr);
    // Takes the context off its thread first: when it returns no phase of this context runs
    // or will run, so its handlers may go. The thread itself goes on following the cycle
    // with nothing to do (the platform keeps its process). A caller still blocked in a wait
    // for this context (dispatchAndWait, removeHandler from another thread) is not released.
    ~ActiveSyncContext() override;
    ActiveSyncContext(const ActiveSyncContext&) = delete;
    ActiveSyncContext& operator=(const ActiveSyncContext&) = delete;

    // Once; a second start throws IllegalStateException "I'm busy" and changes nothing.
    // Writes "Started" into the status datapoint and queues ThisActiveContextStartedEvent for
    // the first phase that serves the queue.
    void start() override;

    zeb::events::IEventService* getEventService() override;
    ZEBString getName() const override { return m_name; }
    // The synchronous worker thread.
    zeb::thread::IThread* thread() override;
    zeb::time::ITimerService* timerService() override;
    zeb::datapoint::IDatapointServer* datapointServer() override;
    zeb::mail::IMailService* mailService() override;
    zeb::messaging::IMessageService* messageService() override;

    zeb::thread::ZEBSyncWorkerThread& syncThread();
    ACEventService& eventService();
    zeb::datapoint::StringDatapoint* statusDatapoint() const;
    zeb::datapoint::StringDatapoint* errorDatapoint() const;
    const ProcessIdent& process() const { return m_process; }

private:
    ZEBString m_name;
    ProcessIdent m_process;
    detail::ActiveSyncContextImpl* m_pImpl;
};

} // namespace zeb::activecxt
