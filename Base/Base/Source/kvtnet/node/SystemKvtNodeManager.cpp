#include "Base/Base/Source/kvtnet/node/SystemKvtNodeManager.h"

#include <atomic>

#include "Base/ZEBGeneral/Source/kvtnet/node/DummyKvtNodeManager.h"

namespace {
zeb::kvtnet::node::DummyKvtNodeManager g_dummy;
std::atomic<zeb::kvtnet::node::IKvtNodeManager*> g_selected{nullptr};
} // namespace

void SystemKvtNodeManager::selectDummy() {
    g_selected.store(&g_dummy);
}

zeb::kvtnet::node::IKvtNodeManager* SystemKvtNodeManager::manager() {
    return g_selected.load();
}

bool SystemKvtNodeManager::isDummySelected() {
    return g_selected.load() == &g_dummy;
}

void SystemKvtNodeManager::resetForTest() {
    g_selected.store(nullptr);
}
