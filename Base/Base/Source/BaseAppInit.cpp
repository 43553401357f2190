#include "Base/Base/Source/BaseAppInit.h"

#include "Base/Base/Source/EventLogProcessFactory.h"
#include "Base/Base/Source/ModuleInfo.h"
#include "Base/Base/Source/NvVariables.h"
#include "Base/Base/Source/BaseAidProcess.h"
#include "Base/Base/Source/PerfMeasAppProcess.h"
#include "Base/Base/Source/console/ConsoleCommander.h"
#include "Base/Hw/Posix/OsShell.h"
#include "Base/ZEBBasic/Source/DataBaseIdent.h"
#include "Base/ZEBGeneral/Source/BaseDataBaseItems.h"
#include "Base/ZEBGeneral/Source/DataBaseItemIds.h"
#include "Base/ZEBGeneral/Source/IZEBDataBase.h"
#include "Base/ZEBGeneral/Source/memory/GlobalNvRam.h"

namespace {
// The language table's text of a finished start-up.
constexpr std::int32_t kStartUpDoneText = -32;
} // namespace

BaseAppInit::BaseAppInit(bool singleModule, int argc, char** argv) : BaseInit(0, argc, argv) {
    m_createCanNet1 = true;
    m_singleModule = singleModule;
    if (singleModule) {
        // Read when the local item table is made, so before step 6.
        localItemsOnApplication = true;
    }
}

void BaseAppInit::preDataBase() {
    if (m_singleModule) {
        createLocalDataBaseItems(ownModuleKind());
    }
}

void BaseAppInit::postDataBase() {
    if (m_singleModule) {
        addNvVariable(-4, 4, 1);
        addNvVariable(-6, 4, 1);
        addNvVariable(-7, 18008, 1);
    }
    EventLogProcessFactory::instance().registerNvVariable();
    addNvVariable(-5, 1000, 1);
}

void BaseAppInit::preMainStart() {
    if (ownHwUnitNo() == 0) {
        EventLogProcessFactory::instance().createEventLogProcess();
    }
}

void BaseAppInit::postMainStart(BAS_DispStartData* startData) {
    new BaseAidProcess();
    // The CAN log writer into NV-RAM belongs to the log layer; the NV-RAM is made ready for
    // it here all the same.
    GlobalNvRam::instance();
    new PerfMeasAppProcess();
    // The decoder-key, load/save GUI (with the start data's flag), operator-control,
    // automatic-log and base-control processes belong to the operator-panel and log layers
    // and join here once built.
    static_cast<void>(startData);
}

void BaseAppInit::postPreStart() {
    if (ownHwUnitNo() == 0) {
        oshSleep(1000);
        IZEBDataBase items;
        items.setLong(DataBaseIdent(DBI_STARTUP_STATUS_STR_ID, ownHwUnitNo(), 0), kStartUpDoneText);
        items.setBool(DataBaseIdent(DBI_STARTUP_FINISHED, ownHwUnitNo(), 0), true);
    }
    if (!m_singleModule) {
        ConsoleCommander::executeCommand("STORAGE DI_1", true);
    }
}
