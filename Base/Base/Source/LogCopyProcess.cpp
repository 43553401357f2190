#include "Base/Base/Source/LogCopyProcess.h"

#include "Base/Base/Source/ModuleInfo.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"

std::int32_t LogCopyProcess::processIdFor(std::int32_t moduleKind) {
    switch (moduleKind) {
    case 0:
        return -39;
    case 1:
        return -38;
    case 6:
        return -40;
    default:
        return -2;
    }
}

LogCopyProcess::LogCopyProcess()
    : ZEBProcess(processIdFor(ownModuleKind()), kPriority, kStackSize, kMailboxLength, "CopyLogProcess") {}

void LogCopyProcess::run() {
    for (;;) {
        ZEBMail mail;
        waitMail(mail);
    }
}
