#include "Base/ZEBGeneral/Source/activecxt/ActiveSyncContext.h"

#include "Base/ZEBGeneral/Source/activecxt/ACDatapointServer.h"
#include "Base/ZEBGeneral/Source/activecxt/ACMailService.h"
#include "Base/ZEBGeneral/Source/activecxt/ACMessageService.h"
#include "Base/ZEBGeneral/Source/activecxt/ACTimerService.h"
#include "Base/ZEBGeneral/Source/activecxt/ActiveContextImpl.h"
#include "Base/ZEBGeneral/Source/activecxt/ActiveSyncContextImpl.h"
#include "Base/ZEBGeneral/Source/activecxt/ThisActiveContextStartedEvent.h"
#include "Base/ZEBGeneral/Source/event/EventDispatcherRegistry.h"
#include "Base/ZEBGeneral/Source/thread/ZEBSyncWorkerThread.h"

namespace zeb::activecxt {

ActiveSyncContext::ActiveSyncContext(const char* name, const ProcessIdent& process, int priority,
                                     void* pLogGroup)
    : ActiveSyncContext(name, process, priority, kDefaultStackSize, kDefaultQueueLength, pLogGroup) {}

ActiveSyncContext::ActiveSyncContext(const char* name, const ProcessIdent& process, int priority,
                                     int stackSize, int queueLength, void*)
    : m_name(name), m_process(process),
      m_pImpl(new detail::ActiveSyncContextImpl(name, process, priority, stackSize, queueLength)) {
    // Last: from here on other processes can find the context, and a construction that
    // failed has left no entry behind.
    try {
        zeb::events::EventDispatcherRegistry::instance().registerDispatcher(&m_pImpl->eventService(),
                                                                            m_process);
    } catch (...) {
        delete m_pImpl;
        throw;
    }
}

ActiveSyncContext::~ActiveSyncContext() {
    try {
        // Waits for a phase that runs now; afterwards the thread calls nothing of ours.
        m_pImpl->thread().finish();
    } catch (...) {
    }
    try {
        // Only our own entry: a later context of the same ident may have taken the place.
        auto& registry = zeb::events::EventDispatcherRegistry::instance();
        if (registry.getDispatcher(m_process) == &m_pImpl->eventService()) {
            registry.unregisterDispatcher(m_process);
        }
    } catch (...) {
    }
    try {
        // Waiters that come from now on return at once instead of waiting for a phase.
        m_pImpl->eventService().stop(0);
    } catch (...) {
    }
    delete m_pImpl;
}

void ActiveSyncContext::start() {
    // A second start fails here ("I'm busy"), before anything else happens.
    m_pImpl->thread().start(m_pImpl);
    m_pImpl->services().setStatus("Started");
    m_pImpl->eventService().dispatch(zeb::events::EventPtr(new ThisActiveContextStartedEvent()));
}

zeb::events::IEventService* ActiveSyncContext::getEventService() {
    return &m_pImpl->eventService();
}
zeb::thread::IThread* ActiveSyncContext::thread() {
    return &m_pImpl->thread();
}
zeb::time::ITimerService* ActiveSyncContext::timerService() {
    return &m_pImpl->services().timerService();
}
zeb::datapoint::IDatapointServer* ActiveSyncContext::datapointServer() {
    return &m_pImpl->services().datapointServer();
}
zeb::mail::IMailService* ActiveSyncContext::mailService() {
    return &m_pImpl->services().mailService();
}
zeb::messaging::IMessageService* ActiveSyncContext::messageService() {
    return &m_pImpl->services().messageService();
}
zeb::thread::ZEBSyncWorkerThread& ActiveSyncContext::syncThread() {
    return m_pImpl->thread();
}
ACEventService& ActiveSyncContext::eventService() {
    return m_pImpl->eventService();
}
zeb::datapoint::StringDatapoint* ActiveSyncContext::statusDatapoint() const {
    return m_pImpl->services().statusDatapoint();
}
zeb::datapoint::StringDatapoint* ActiveSyncContext::errorDatapoint() const {
    return m_pImpl->services().errorDatapoint();
}

} // namespace zeb::activecxt
