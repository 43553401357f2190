#include "Base/ZEBGeneral/Source/activecxt/ActiveSyncContextImpl.h"

#include "Base/ZEBGeneral/Source/activecxt/ACEventService.h"
#include "Base/ZEBGeneral/Source/activecxt/ACMailService.h"
#include "Base/ZEBGeneral/Source/activecxt/ActiveContextImpl.h"
#include "Base/ZEBGeneral/Source/activecxt/SyncEvent.h"
#include "Base/ZEBGeneral/Source/thread/ZEBSyncWorkerThread.h"

namespace zeb::activecxt::detail {

namespace {
constexpr int kSyncGroup = 0;
}

ActiveSyncContextImpl::ActiveSyncContextImpl(const char* name, const ProcessIdent& process, int priority,
                                             int stackSize, int queueLength)
    : m_spThread(std::make_shared<zeb::thread::ZEBSyncWorkerThread>(
          process.processId(), process.instance(), priority, stackSize, queueLength, name, kSyncGroup)),
      m_spMemoryPool(ActiveContextImpl::createMemoryPool()),
      m_spEventService(std::make_shared<ACEventService>()) {
    m_spEventService->setThread(m_spThread.get());
    // The thread sleeps nowhere, but a dispatch from another thread still posts its wake-up
    // mail: the next phase takes it from the mailbox with the other mails and drops it.
    m_spEventService->setPostOffice(m_spThread->getPostOffice());
    m_spServices = std::make_unique<ActiveContextImpl>(*m_spThread, m_spThread->getPostOffice(),
                                                       *m_spEventService, process, m_spMemoryPool);
    m_spEventService->setErrorDatapoint(m_spServices->errorDatapoint());
}

ActiveSyncContextImpl::~ActiveSyncContextImpl() = default;

void ActiveSyncContextImpl::initEntry() {
    phase(InitEntryEvent::instance());
}
void ActiveSyncContextImpl::initExecute() {
    phase(InitExecuteEvent::instance());
}
void ActiveSyncContextImpl::runEntry() {
    phase(RunEntryEvent::instance());
}
void ActiveSyncContextImpl::runExecute() {
    phase(RunExecuteEvent::instance());
}
void ActiveSyncContextImpl::postRunExecute() {
    phase(PostRunExecuteEvent::instance());
}

void ActiveSyncContextImpl::phase(const zeb::events::EventPtr& spPhaseEvent) {
    ACEventService& events = *m_spEventService;
    // Every phase runs on the synchronous worker thread; claiming the service again costs
    // nothing and keeps its own-thread rules right from the first phase on.
    events.serveOnCallingThread();
    // The process-wide instance goes into the queue as it is: the event service writes
    // nothing into an event it queues, and the instance ignores stamps (SyncEvent.h).
    events.dispatch(spPhaseEvent);
    m_spServices->mailService().dispatchPending();
    // A handler's exception is reported there and leaves the phase for the thread's own
    // exception handling.
    events.processEvents();
}

} // namespace zeb::activecxt::detail
