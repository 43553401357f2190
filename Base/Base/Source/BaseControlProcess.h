#pragma once

#include <cstdint>

#include "Base/ZEBGeneral/Source/ZEBProcess.h"

// Ends the node program when the rig's system-exit flag is set. The watch of that flag comes
// with the rig's exit handling; until then the process holds its mailbox and drops what
// arrives, so the node runs until it is stopped from outside.
class BaseControlProcess : public ZEBProcess {
public:
    static constexpr std::int32_t kPriority = 6;
    static constexpr std::int32_t kStackSize = 16384;
    static constexpr std::int32_t kMailboxLength = 100;

    // -59 application node, -61 display node, -60 ZEV node, -2 any other kind.
    static std::int32_t processIdFor(std::int32_t moduleKind);

    BaseControlProcess();
    // Takes every mail and drops it (or, without a mailbox, sleeps).
    void run() override { idleForever(); }
};
