#include "Base/Base/Source/HeartBeatProducer.h"

#include "Base/Base/Source/Configuration.h"
#include "Base/Base/Source/NodeState.h"
#include "Base/Hw/Posix/OsShell.h"
#include "Base/ZEBBasic/Source/GlobalModuleInfo.h"
#include "Base/ZEBGeneral/Source/Exception/GlobalSafetyActuationConfigurationProvider.h"
#include "Base/ZEBGeneral/Source/ICan.h"
#include "Base/ZEBGeneral/Source/OsShell.h"

HeartBeatProducer::HeartBeatProducer()
    : Task(nullptr, zeb::exception::GlobalSafetyActuationConfigurationProvider::instance().getConfiguration(),
           &zeb::hw::OsShell::instance()) {
    registerTask(static_cast<std::uint32_t>(
        osShell()->createProcess("HeartBeatProducer", &Task::taskEntry, kPriority, kStackSize, this)));
}

void HeartBeatProducer::sendOnce() {
    CanMailRecord mail;
    mail.identity =
        CanIdentity{0, 14, false, zeb::GlobalModuleInfo::instance().moduleInfo().ownModuleNumber()};
    mail.length = 1;
    mail.data[0] = nodestate::heartbeatByte(startUpState());
    ICan::sendMail(mail, false);
}

void HeartBeatProducer::run() {
    for (;;) {
        sendOnce();
        oshSleep(startUpState() == 11 ? 1000 : 100);
    }
}
