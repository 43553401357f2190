#pragma once

#include "Base/ZEBGeneral/Source/Task.h"

// Sends the node's start-up state on the central net (function code 14, addressed to the own
// unit): every 100 ms, every second once the system has started.
class HeartBeatProducer : public Task {
public:
    static constexpr int kPriority = 45;
    static constexpr int kStackSize = 16384;
    HeartBeatProducer();
    void run() override;
    // One heartbeat frame now.
    static void sendOnce();
};
