#include "Base/ZEBGeneral/Source/log/SingletonLogDatapointServer.h"

#include <atomic>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/Singleton.h"

SingletonLogDatapointServer& SingletonLogDatapointServer::instance() {
    static std::atomic<SingletonLogDatapointServer*> s_instance{nullptr};
    return createOnce(s_instance, [] { return new SingletonLogDatapointServer(); });
}

void SingletonLogDatapointServer::start(const ProcessIdent& timingProcess, const ProcessIdent& syncProcess) {
    if (m_started.load()) {
        ZEB_ASSERT_FAILED();
        return;
    }
    m_timing = timingProcess;
    m_sync = syncProcess;
    m_started.store(true);
}

void SingletonLogDatapointServer::startWork() {
    if (!m_started.load()) {
        // Work without its processes would time nothing.
        ZEB_ASSERT_FAILED();
        return;
    }
    m_working.store(true);
}
