#include "Base/Base/Source/BaseAidProcess.h"

#include "Base/Base/Source/console/ConsoleCommander.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBGeneral/Source/ConsoleCommandMail.h"
#include "Base/ZEBGeneral/Source/DataBaseItemIds.h"
#include "Base/ZEBGeneral/Source/IZEBDataBase.h"
#include "Base/ZEBGeneral/Source/ProcessMap.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"

BaseAidProcess::BaseAidProcess()
    : ZEBProcess(ProcessMap::instance()->processIdOf(kBaseProcessNumber), kPriority, kStackSize,
                 kMailboxLength, "BaseAidProcess") {}

void BaseAidProcess::run() {
    ZEBMail mail;
    for (;;) {
        waitMail(mail);
        handleMail(mail);
    }
}

bool BaseAidProcess::isAllowedSender(const ProcessIdent& sender) {
    return ProcessMap::instance()->nodeKindOf(sender.processId()) == kDisplayNodeKind;
}

void BaseAidProcess::handleMail(ZEBMail& mail) {
    if (mail.getMsgId() != ConsoleCommandMail::kMessageId) {
        return;
    }
    const ProcessIdent sender = mail.getSender();
    if (!isAllowedSender(sender)) {
        ZEB_ASSERT_VALUE(sender.processId());
        return;
    }
    ConsoleCommandMail command;
    command.fromMail(mail);
    const bool ran = ConsoleCommander::executeCommand(command.text().text(), false);
    IZEBDataBase().setLong(DBI_CONSOLE_CMD_STATUS, 0, ran ? kStatusRan : kStatusUnknown);
}
