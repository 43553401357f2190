#include "Base/Base/Source/AliveReceiverTask.h"

#include "Base/Base/Source/NodeState.h"
#include "Base/Base/Source/SystemConfiguration.h"
#include "Base/ZEBBasic/Include/ZEBList.h"
#include "Base/ZEBBasic/Source/GlobalModuleInfo.h"
#include "Base/ZEBGeneral/Source/Exception/GlobalSafetyActuationConfigurationProvider.h"
#include "Base/ZEBGeneral/Source/ICan.h"
#include "Base/ZEBGeneral/Source/OsShell.h"

AliveReceiverTask::AliveReceiverTask()
    : Task(nullptr, zeb::exception::GlobalSafetyActuationConfigurationProvider::instance().getConfiguration(),
           &zeb::hw::OsShell::instance()) {
    oshCreateMailbox(m_mailbox, kCanMailSize, kMailboxSlots, "AliveReceiverMbx");
    const std::int32_t own = zeb::GlobalModuleInfo::instance().moduleInfo().ownModuleNumber();
    ZEBList<std::int32_t> units;
    SystemConfiguration::instance().listAllNodeUnits(units);
    for (std::int32_t unit : units) {
        if (unit != own) {
            ICan::registerReceiver(m_mailbox, CanIdentity{0, 14, false, unit});
        }
    }
    registerTask(static_cast<std::uint32_t>(
        osShell()->createProcess("AliveReceiverTask", &Task::taskEntry, kPriority, kStackSize, this)));
}

void AliveReceiverTask::run() {
    for (;;) {
        CanMailRecord mail;
        if (oshReceiveMail(m_mailbox, &mail) && mail.length >= 1) {
            nodestate::report(mail.identity.module, mail.data[0]);
        }
    }
}
