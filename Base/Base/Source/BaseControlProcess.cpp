#include "Base/Base/Source/BaseControlProcess.h"

#include "Base/Base/Source/ModuleInfo.h"

std::int32_t BaseControlProcess::processIdFor(std::int32_t moduleKind) {
    switch (moduleKind) {
    case 0:
        return -59;
    case 1:
        return -61;
    case 6:
        return -60;
    default:
        return -2;
    }
}

BaseControlProcess::BaseControlProcess()
    : ZEBProcess(processIdFor(ownModuleKind()), kPriority, kStackSize, kMailboxLength, "BaseControlProcess") {
}
