#pragma once

#include <cstdint>

#include "Base/ZEBGeneral/Source/ZEBProcess.h"

// The arbiter of control allocation on the first application node. The allocation tables
// come with the panel layer; until then the process holds its mailbox, so that allocation
// requests are delivered, and grants nothing: every boom stays free.
class OpControlProcess : public ZEBProcess {
public:
    static constexpr std::int32_t kProcessId = -12;
    static constexpr std::int32_t kPriority = 37;
    static constexpr std::int32_t kStackSize = 16384;
    static constexpr std::int32_t kMailboxLength = 100;

    OpControlProcess();
    // Takes every mail and drops it (or, without a mailbox, sleeps).
    void run() override { idleForever(); }
};
