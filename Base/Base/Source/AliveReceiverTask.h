#pragma once

#include "Base/ZEBGeneral/Source/Task.h"

// Receives the heartbeats of the other nodes of the system on the central net and records
// their states and liveness (NodeState).
class AliveReceiverTask : public Task {
public:
    static constexpr int kPriority = 44;
    static constexpr int kStackSize = 16384;
    static constexpr int kMailboxSlots = 100;
    AliveReceiverTask();
    void run() override;
};
