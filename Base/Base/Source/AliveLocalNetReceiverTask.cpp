#include "Base/Base/Source/AliveLocalNetReceiverTask.h"

namespace {
std::atomic<AliveLocalNetReceiverTask*> g_instance{nullptr};
}

AliveLocalNetReceiverTask::AliveLocalNetReceiverTask() {
    AliveLocalNetReceiverTask* expected = nullptr;
    g_instance.compare_exchange_strong(expected, this);
}

AliveLocalNetReceiverTask* AliveLocalNetReceiverTask::instance() {
    return g_instance.load();
}

void AliveLocalNetReceiverTask::resetForTest() {
    g_instance.store(nullptr);
}
