#pragma once

#include <memory>

#include "Base/ZEBBasic/Source/ProcessIdent.h"
#include "Base/ZEBGeneral/Source/event/Event.h"
#include "Base/ZEBGeneral/Source/thread/ISyncRunnable.h"

namespace zeb::thread {
class ZEBSyncWorkerThread;
}
namespace zeb::memory {
class IMemoryPool;
}

namespace zeb::activecxt {

class ACEventService;

namespace detail {

class ActiveContextImpl;

// The runnable of a synchronous context: its synchronous worker thread calls one operation
// per phase of the cycle. Holds the thread and the context's services.
class ActiveSyncContextImpl : public zeb::thread::ISyncRunnable {
public:
    // Builds the thread (suspended, in synchronisation group 0) and the services; on failure
    // what was made is released and the exception goes on.
    ActiveSyncContextImpl(const char* name, const ProcessIdent& process, int priority, int stackSize,
                          int queueLength);
    ~ActiveSyncContextImpl() override;
    ActiveSyncContextImpl(const ActiveSyncContextImpl&) = delete;
    ActiveSyncContextImpl& operator=(const ActiveSyncContextImpl&) = delete;

    void initEntry() override;
    void initExecute() override;
    void runEntry() override;
    void runExecute() override;
    void postRunExecute() override;

    zeb::thread::ZEBSyncWorkerThread& thread() { return *m_spThread; }
    ACEventService& eventService() { return *m_spEventService; }
    ActiveContextImpl& services() { return *m_spServices; }

private:
    // One phase: the phase's event, then the mails already waiting (as events), then the
    // queue, all on the context's thread.
    void phase(const zeb::events::EventPtr& spPhaseEvent);

    std::shared_ptr<zeb::thread::ZEBSyncWorkerThread> m_spThread;
    // Outlives the event service, whose queue may hold events from it.
    std::shared_ptr<zeb::memory::IMemoryPool> m_spMemoryPool;
    std::shared_ptr<ACEventService> m_spEventService;
    // Mail, message, timer and datapoint services, time-stamp provider, status datapoint.
    std::unique_ptr<ActiveContextImpl> m_spServices;
};

} // namespace detail
} // namespace zeb::activecxt
