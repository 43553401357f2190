#include "Base/ZEBGeneral/Source/activecxt/ActiveContext.h"

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBGeneral/Source/MailServer.h"
#include "Base/ZEBGeneral/Source/ZEBProcess.h"
#include "Base/ZEBGeneral/Source/OwnNode.h"
#include "Base/ZEBGeneral/Source/activecxt/ACDatapointServer.h"
#include "Base/ZEBGeneral/Source/activecxt/ACMailService.h"
#include "Base/ZEBGeneral/Source/activecxt/ACMessageService.h"
#include "Base/ZEBGeneral/Source/activecxt/ACTimerService.h"
#include "Base/ZEBGeneral/Source/activecxt/ActiveContextImpl.h"
#include "Base/ZEBGeneral/Source/activecxt/ThisActiveContextStartedEvent.h"
#include "Base/ZEBGeneral/Source/event/EventDispatcherRegistry.h"
#include "Base/ZEBGeneral/Source/thread/IRunnable.h"
#include "Base/ZEBGeneral/Source/thread/ZEBWorkerThread.h"

namespace zeb::activecxt {

class ActiveContext::Loop : public zeb::thread::IRunnable {
public:
    explicit Loop(ACEventService& service) : m_service(service) {}
    void run() override {
        if (m_pImpl == nullptr) {
            m_service.runLoop();
            return;
        }
        try {
            m_service.runMailLoop([this] { m_pImpl->mailService().receiveAndDispatch(); });
        } catch (...) {
            // Reported already; the context handles nothing more either way.
            if (m_passOn) {
                throw;
            }
        }
    }

    detail::ActiveContextImpl* m_pImpl = nullptr;
    bool m_passOn = true;

private:
    ACEventService& m_service;
};

namespace {
bool isDefaultIdent(const ProcessIdent& process) {
    return process == ProcessIdent();
}

ProcessIdent identOf(const zeb::thread::ZEBWorkerThread& thread) {
    // The post office of a worker thread is its process record.
    const auto* pProcess = dynamic_cast<const ZEBProcess*>(thread.getPostOffice());
    zeb::assert::assertNotNull(pProcess, "pProcess", __FILE__, __LINE__);
    return pProcess->processIdent();
}

zeb::thread::ZEBWorkerThread* makeThread(const char* name, const ProcessIdent& process, int priority,
                                         int stackSize, int queueLength) {
    return isDefaultIdent(process) ? new zeb::thread::ZEBWorkerThread(priority, stackSize, name)
                                   : new zeb::thread::ZEBWorkerThread(process.processId(), process.instance(),
                                                                      priority, stackSize, queueLength, name);
}
} // namespace

ActiveContext::ActiveContext(const char* name, const ProcessIdent& process, int priority, int stackSize,
                             int queueLength, void*)
    : ActiveContext(name, process, queueLength, makeThread(name, process, priority, stackSize, queueLength),
                    true) {}

ActiveContext::ActiveContext(zeb::thread::ZEBWorkerThread& thread, void*)
    : ActiveContext(thread.getName().text(), identOf(thread), 0, &thread, false) {}

ActiveContext::ActiveContext(const char* name, const ProcessIdent& process, int queueLength,
                             zeb::thread::ZEBWorkerThread* pThread, bool ownsThread)
    : m_name(name), m_process(process), m_queueLength(queueLength), m_pEventService(new ACEventService()),
      m_pLoop(new Loop(*m_pEventService)), m_pThread(pThread), m_ownsThread(ownsThread) {
    m_pEventService->setThread(m_pThread);
    if (isDefaultIdent(m_process)) {
        return;
    }
    if (!MailServer::instance()->isRegistered(
            ProcessIdent(m_process.processId(), m_process.instance(), ownNodeNumber()))) {
        // The process map does not place the process on this node, so no mail reaches the
        // mailbox: the context serves its queue alone, like one without ident.
        zeb::events::EventDispatcherRegistry::instance().registerDispatcher(m_pEventService, m_process);
        return;
    }
    try {
        m_pEventService->setPostOffice(m_pThread->getPostOffice());
        m_spMemoryPool = detail::ActiveContextImpl::createMemoryPool();
        m_pImpl = new detail::ActiveContextImpl(*m_pThread, *m_pEventService, m_process, m_spMemoryPool);
        m_pEventService->setErrorDatapoint(m_pImpl->errorDatapoint());
        m_pLoop->m_pImpl = m_pImpl;
    } catch (...) {
        // Nothing was entered in the dispatcher registry yet. The thread's record stays with
        // the platform (it never ran), the rest goes.
        delete m_pImpl;
        delete m_pLoop;
        delete m_pEventService;
        throw;
    }
    // Last: from here on other processes can find the context.
    zeb::events::EventDispatcherRegistry::instance().registerDispatcher(m_pEventService, m_process);
}

ActiveContext::ActiveContext(const char* name, const ProcessIdent& process, int priority, void* pLogGroup)
    : ActiveContext(name, process, priority, kDefaultStackSize, kDefaultQueueLength, pLogGroup) {}

ActiveContext::~ActiveContext() {
    if (!isDefaultIdent(m_process)) {
        try {
            zeb::events::EventDispatcherRegistry::instance().unregisterDispatcher(m_process);
        } catch (...) {
        }
    }
    // A loop that has not ended (its thread never got through the start gate) could still
    // touch the service later: then the pieces are left alive.
    if (m_started && !m_pEventService->stop(5000)) {
        return;
    }
    if (!m_started) {
        m_pEventService->stop(0);
    }
    if (m_started || !m_pEventService->hasLoopRun()) {
        delete m_pImpl;
        if (m_ownsThread) {
            delete m_pThread;
        }
        delete m_pLoop;
        delete m_pEventService;
    }
}

zeb::thread::IThread* ActiveContext::thread() {
    return m_pThread;
}

zeb::time::ITimerService* ActiveContext::timerService() {
    return m_pImpl != nullptr ? &m_pImpl->timerService() : nullptr;
}

zeb::datapoint::IDatapointServer* ActiveContext::datapointServer() {
    return m_pImpl != nullptr ? &m_pImpl->datapointServer() : nullptr;
}

zeb::mail::IMailService* ActiveContext::mailService() {
    return m_pImpl != nullptr ? &m_pImpl->mailService() : nullptr;
}

zeb::messaging::IMessageService* ActiveContext::messageService() {
    return m_pImpl != nullptr ? &m_pImpl->messageService() : nullptr;
}

zeb::datapoint::StringDatapoint* ActiveContext::statusDatapoint() const {
    return m_pImpl != nullptr ? m_pImpl->statusDatapoint() : nullptr;
}

zeb::datapoint::StringDatapoint* ActiveContext::errorDatapoint() const {
    return m_pImpl != nullptr ? m_pImpl->errorDatapoint() : nullptr;
}

void ActiveContext::start() {
    if (m_pImpl == nullptr) {
        if (m_started) {
            return;
        }
        m_started = true;
        m_pThread->execute(m_pLoop, nullptr);
        return;
    }
    m_pLoop->m_passOn = m_passOnUncaught;
    // A second start fails here ("I'm busy"), before anything else happens.
    m_pThread->execute(m_pLoop, nullptr);
    m_started = true;
    m_pImpl->setStatus("Started");
    m_pEventService->dispatch(zeb::events::EventPtr(new ThisActiveContextStartedEvent()));
}

} // namespace zeb::activecxt
