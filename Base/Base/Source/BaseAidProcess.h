#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/ProcessIdent.h"
#include "Base/ZEBGeneral/Source/ZEBProcess.h"

class ZEBMail;

// Runs console command lines sent by the displays (console command mails, id -140) on this
// node's console, without echo, and publishes the outcome in DBI_CONSOLE_CMD_STATUS:
// 1 the command was found and ran, 2 no command matched.
//
// A console line can change files and settings of the node, so only the node's known display
// processes may send one: the sender's process id must be a process of the display node kind
// in the process map. Mails from any other sender are dropped, reported as an assertion, and
// leave the status item alone.
class BaseAidProcess : public ZEBProcess {
public:
    static constexpr std::int32_t kBaseProcessNumber = -1002;
    static constexpr std::int32_t kPriority = 9;
    static constexpr std::int32_t kStackSize = 16384;
    static constexpr std::int32_t kMailboxLength = 100;
    static constexpr std::int32_t kDisplayNodeKind = 1;
    static constexpr std::int32_t kStatusRan = 1;
    static constexpr std::int32_t kStatusUnknown = 2;

    BaseAidProcess();

    void run() override;
    // One mail of the body's loop.
    void handleMail(ZEBMail& mail);
    static bool isAllowedSender(const ProcessIdent& sender);
};
