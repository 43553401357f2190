#include "Base/Base/Source/AutoLogProcess.h"

#include "Base/Base/Source/ModuleInfo.h"

std::int32_t AutoLogProcess::processIdFor(std::int32_t moduleKind) {
    switch (moduleKind) {
    case 0:
        return -30;
    case 1:
        return -31;
    default:
        return -2;
    }
}

AutoLogProcess::AutoLogProcess(IMailDataExtract* extract)
    : ZEBProcess(processIdFor(ownModuleKind()), kPriority, kStackSize, kMailboxLength, "AutoLogProcess"),
      m_extract(extract) {}
