#include "Base/Base/Source/PerfMeasAppProcess.h"

#include "Base/Base/Source/BaseMails.h"
#include "Base/Base/Source/DbItemAccess.h"
#include "Base/Base/Source/ModuleInfo.h"
#include "Base/Base/Source/TaskInfoMail.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"

std::int32_t PerfMeasAppProcess::processIdFor(std::int32_t moduleKind) {
    switch (moduleKind) {
    case 0:
        return -28;
    case 6:
        return -65;
    default:
        return -2;
    }
}

PerfMeasAppProcess::PerfMeasAppProcess(IDbItemAccess* database, IPerformanceSource* source)
    : ZEBProcess(processIdFor(ownModuleKind()), kPriority, kStackSize, kMailboxLength, "PerfMeasApp"),
      PerformanceActions(database, source) {}

void PerfMeasAppProcess::run() {
    ZEBMail mail;
    for (;;) {
        waitMail(mail);
        handleMail(mail);
    }
}

void PerfMeasAppProcess::handleMail(ZEBMail& mail) {
    if (mail.getMsgId() != CmdButtonMail::kMessageId) {
        return;
    }
    CmdButtonMail button;
    button.fromMail(mail);
    switch (button.buttonId) {
    case -29:
    case -7:
        break;
    case -28:
    case -4:
        measure(mail.getSender());
        break;
    default:
        ZEB_ASSERT_VALUE(button.buttonId);
        break;
    }
}

void PerfMeasAppProcess::measure(const ProcessIdent& requester) {
    writeFreeHeapMemory();
    readTaskList();
    TaskInfoMail reply;
    while (nextTask(reply.item)) {
        sendMail(requester, reply);
        reply.item = TaskInfoItem();
    }
    int handles = 0;
    int objects = 0;
    int unused = 0;
    source().resourceCounts(handles, objects, unused);
    IDbItemAccess* db = database();
    if (db == nullptr) {
        return;
    }
    db->setLong(DataBaseIdent(kFreeHandlesItem, DataBaseIdent::kOwnUnit, 0), handles);
    db->setLong(DataBaseIdent(kFreeObjectsItem, DataBaseIdent::kOwnUnit, 0), objects);
    db->setLong(DataBaseIdent(kFreeTypesItem, DataBaseIdent::kOwnUnit, 0),
                clampToItem(availableMemory() >> 10));
}
