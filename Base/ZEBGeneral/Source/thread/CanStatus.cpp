#include "Base/ZEBGeneral/Source/thread/CanStatus.h"

#include <cstdio>

#include "Base/Hw/Posix/DDCanDevice.h"
#include "Base/ZEBBasic/Source/ConsolePrint.h"
#include "Base/ZEBGeneral/Source/Exception/GlobalSafetyActuationConfigurationProvider.h"
#include "Base/ZEBGeneral/Source/OsShell.h"

CanStatus::CanStatus(std::uint16_t netNumber, DDCanDevice& device)
    : Task(nullptr, zeb::exception::GlobalSafetyActuationConfigurationProvider::instance().getConfiguration(),
           &zeb::hw::OsShell::instance()),
      m_netNumber(netNumber), m_device(device) {
    char name[32];
    std::snprintf(name, sizeof(name), "CanStatus_%d", static_cast<int>(netNumber));
    registerTask(static_cast<std::uint32_t>(
        osShell()->createProcess(name, &Task::taskEntry, netNumber + kPriorityBase, kStackSize, this)));
}

void CanStatus::run() {
    for (;;) {
        // On the PC the device's status request does not come back, so nothing is printed.
        const std::uint8_t status = m_device.status();
        zeb::consolePrintf("CanStatus: Net[%d] = %X", static_cast<int>(m_netNumber),
                           static_cast<unsigned>(status));
    }
}
