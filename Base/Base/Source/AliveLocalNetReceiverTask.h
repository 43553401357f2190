#pragma once

#include <atomic>

// Watches the liveness of the modules on the node's local net. The local modules' liveness
// frames come with the I/O layer; this form is made by the start-up on application nodes,
// runs no thread and reports no module.
class AliveLocalNetReceiverTask {
public:
    AliveLocalNetReceiverTask();
    bool isReceiving() const { return false; }
    // The one the start-up made; none before.
    static AliveLocalNetReceiverTask* instance();
    static void resetForTest();
};
