#include "Base/Base/Source/MBoxInfoLogProcess.h"

#include "Base/Base/Source/ModuleInfo.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"

std::int32_t MBoxInfoLogProcess::processIdFor(std::int32_t moduleKind) {
    switch (moduleKind) {
    case 0:
        return -62;
    case 1:
        return -64;
    case 6:
        return -63;
    default:
        return -2;
    }
}

MBoxInfoLogProcess::MBoxInfoLogProcess()
    : ZEBProcess(processIdFor(ownModuleKind()), kPriority, kStackSize, kMailboxLength, "MBoxInfoLogProcess") {
}

void MBoxInfoLogProcess::run() {
    for (;;) {
        ZEBMail mail;
        waitMail(mail);
    }
}
