#pragma once

#include <cstdint>

#include "Base/ZEBGeneral/Source/ZEBProcess.h"

class IMailDataExtract;

// The automatic log in its process form: files the storage mails of other nodes. The mail
// storage comes with the log layer; until then the process holds its mailbox, so that
// storage mails are delivered, and drops them.
class AutoLogProcess : public ZEBProcess {
public:
    static constexpr std::int32_t kPriority = 4;
    static constexpr std::int32_t kStackSize = 16384;
    static constexpr std::int32_t kMailboxLength = 100;

    // -30 application node, -31 display node, -2 any other kind.
    static std::int32_t processIdFor(std::int32_t moduleKind);

    explicit AutoLogProcess(IMailDataExtract* extract);
    // Takes every mail and drops it (or, without a mailbox, sleeps).
    void run() override { idleForever(); }
    IMailDataExtract* extract() const { return m_extract; }

private:
    IMailDataExtract* m_extract;
};
