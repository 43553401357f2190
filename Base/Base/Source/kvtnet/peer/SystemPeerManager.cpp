#include "Base/Base/Source/kvtnet/peer/SystemPeerManager.h"

#include <atomic>

namespace {
std::atomic<bool> g_dummySelected{false};
}

void SystemPeerManager::selectDummy() {
    g_dummySelected.store(true);
}

bool SystemPeerManager::isDummySelected() {
    return g_dummySelected.load();
}

void SystemPeerManager::resetForTest() {
    g_dummySelected.store(false);
}
