#pragma once

#include <cstdint>

#include "Base/ZEBGeneral/Source/ZEBProcess.h"

// The copying of the node's logs to the memory card. This form holds the process and its
// mailbox so that requests addressed to it are delivered; it answers none of them yet (the
// copy hand-shake comes with the log subsystem).
class LogCopyProcess : public ZEBProcess {
public:
    static constexpr std::int32_t kPriority = 3;
    static constexpr std::int32_t kStackSize = 10240;
    static constexpr std::int32_t kMailboxLength = 50;

    // -39 application node, -38 display node, -40 ZEV node, -2 any other kind.
    static std::int32_t processIdFor(std::int32_t moduleKind);

    LogCopyProcess();
    void run() override;
};
