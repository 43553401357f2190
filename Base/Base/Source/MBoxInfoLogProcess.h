#pragma once

#include <cstdint>

#include "Base/ZEBGeneral/Source/ZEBProcess.h"

// The mailbox information log of the node. This form holds the process and its mailbox so
// that requests addressed to it are delivered; it answers none of them yet (the log's list
// file comes with the log subsystem).
class MBoxInfoLogProcess : public ZEBProcess {
public:
    static constexpr std::int32_t kPriority = 3;
    static constexpr std::int32_t kStackSize = 5120;
    static constexpr std::int32_t kMailboxLength = 200;

    // -62 application node, -64 display node, -63 ZEV node, -2 any other kind.
    static std::int32_t processIdFor(std::int32_t moduleKind);

    MBoxInfoLogProcess();
    void run() override;
};
