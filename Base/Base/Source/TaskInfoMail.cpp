#include "Base/Base/Source/TaskInfoMail.h"

#include "Base/Base/Source/BaseMails.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"

void TaskInfoMail::pack(ZEBMail& mail) {
    mail.writeInt16(item.cpuShare);
    mail.writeInt32(item.maxStack);
    mail.writeInt32(item.taskSwitches);
    writeMailObject(mail, item.name);
}

void TaskInfoMail::unpack(ZEBMail& mail) {
    item.cpuShare = mail.readInt16();
    item.maxStack = mail.readInt32();
    item.taskSwitches = mail.readInt32();
    readMailObject(mail, item.name);
}
