#include "Base/Base/Source/OpControlProcess.h"

OpControlProcess::OpControlProcess()
    : ZEBProcess(kProcessId, kPriority, kStackSize, kMailboxLength, "OpControlProcess") {}
