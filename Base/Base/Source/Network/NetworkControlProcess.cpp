#include "Base/Base/Source/Network/NetworkControlProcess.h"

namespace {
std::atomic<NetworkControlProcess*> g_instance{nullptr};
}

NetworkControlProcess::NetworkControlProcess(bool controlFlag) : m_controlFlag(controlFlag) {
    NetworkControlProcess* expected = nullptr;
    g_instance.compare_exchange_strong(expected, this);
}

NetworkControlProcess* NetworkControlProcess::instance() {
    return g_instance.load();
}

void NetworkControlProcess::resetForTest() {
    g_instance.store(nullptr);
}
