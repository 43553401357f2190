#include "Base/ZEBGeneral/Source/activecxt/ActiveContext.h"

#include "Base/ZEBGeneral/Source/event/EventDispatcherRegistry.h"
#include "Base/ZEBGeneral/Source/thread/IRunnable.h"
#include "Base/ZEBGeneral/Source/thread/ZEBWorkerThread.h"

namespace zeb::activecxt {

class ActiveContext::Loop : public zeb::thread::IRunnable {
public:
    explicit Loop(ACEventService& service) : m_service(service) {}
    void run() override { m_service.runLoop(); }

private:
    ACEventService& m_service;
};

namespace {
bool isDefaultIdent(const ProcessIdent& process) {
    return process == ProcessIdent();
}
} // namespace

ActiveContext::ActiveContext(const char* name, const ProcessIdent& process, int priority, int stackSize,
                             int queueLength, void*)
    : m_name(name), m_process(process), m_queueLength(queueLength), m_pEventService(new ACEventService()),
      m_pLoop(new Loop(*m_pEventService)),
      m_pThread(new zeb::thread::ZEBWorkerThread(priority, stackSize, name)) {
    m_pEventService->setThread(m_pThread);
    if (!isDefaultIdent(m_process)) {
        zeb::events::EventDispatcherRegistry::instance().registerDispatcher(m_pEventService, m_process);
    }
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
        delete m_pThread;
        delete m_pLoop;
        delete m_pEventService;
    }
}

void ActiveContext::start() {
    if (m_started) {
        return;
    }
    m_started = true;
    m_pThread->execute(m_pLoop, nullptr);
}

} // namespace zeb::activecxt
