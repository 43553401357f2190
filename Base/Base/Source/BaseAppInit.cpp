#include "Base/Base/Source/BaseAppInit.h"

#include "Base/Base/Source/AutoLogProcess.h"
#include "Base/Base/Source/BaseControlProcess.h"
#include "Base/Base/Source/DecoderKeyProcess.h"
#include "Base/Base/Source/EventLogProcessFactory.h"
#include "Base/Base/Source/NetworkSettings.h"
#include "Base/Base/Source/Network/NetworkControlProcess.h"
#include "Base/Base/Source/OpControlProcess.h"
#include "Base/Base/Source/autolog/AutoLogServiceFactory.h"
#include "Base/Base/Source/ModuleInfo.h"
#include "Base/Base/Source/NvVariables.h"
#include "Base/Base/Source/BaseAidProcess.h"
#include "Base/Base/Source/PerfMeasAppProcess.h"
#include "Base/Base/Source/console/ConsoleCommander.h"
#include "Base/Hw/Posix/OsShell.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/DataBaseIdent.h"
#include "Base/ZEBGeneral/Source/BaseDataBaseItems.h"
#include "Base/ZEBGeneral/Source/DataBaseItemIds.h"
#include "Base/ZEBGeneral/Source/IZEBDataBase.h"
#include "Base/ZEBGeneral/Source/Can/CanLogWriter.h"
#include "Base/ZEBGeneral/Source/iofbd/GlobalFunctionBlockDiagramService.h"
#include "Base/ZEBGeneral/Source/log/SingletonLogService.h"
#include "Base/ZEBGeneral/Source/memory/GlobalNvRam.h"
#include "Base/ZEBGeneral/Source/remotefile/RemovableMediaNotification.h"

namespace {
// The language table's text of a finished start-up.
constexpr std::int32_t kStartUpDoneText = -32;
constexpr std::int32_t kFunctionBlockProcess = -119;
constexpr std::int32_t kDecoderKeyProcess = -7;
constexpr std::int32_t kAppDecoderKeyProcess = -9;
// The system log group's item and its file's item.
constexpr std::int32_t kSystemLogGroupItem = -374;
constexpr std::int32_t kSystemLogFileItem = -375;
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
        // The single-module item definitions of the log layer join here once it is built.
        createLocalDataBaseItems(ownModuleKind());
    }
    setSystemLogGroupItems(kSystemLogGroupItem, kSystemLogFileItem);
}

void BaseAppInit::postDataBase() {
    if (m_singleModule) {
        addNvVariable(-4, 4, 1);
        addNvVariable(-6, 4, 1);
        addNvVariable(-7, 18008, 1);
    }
    EventLogProcessFactory::instance().registerNvVariable();
    addNvVariable(-5, 1000, 1);
    new NetworkControlProcess(m_networkControlFlag);
    zeb::iofbd::GlobalFunctionBlockDiagramService::setProcessIdent(ProcessIdent(kFunctionBlockProcess));
    zeb::iofbd::GlobalFunctionBlockDiagramService::create();
}

void BaseAppInit::preMainStart() {
    if (ownHwUnitNo() == 0) {
        EventLogProcessFactory::instance().createEventLogProcess();
    }
    RemovableMediaNotification::instance();
}

void BaseAppInit::postMainStart(BAS_DispStartData* startData) {
    new BaseAidProcess();
    GlobalNvRam::instance();
    if (canlogwriter::reservedAreaSize() > 0 && networksettings::get(2, "Enabled", false)) {
        canlogwriter::createCanLog();
    }
    new PerfMeasAppProcess();
    IKeyMap* keyMap = startData != nullptr ? startData->m_keyMap : nullptr;
    new DecoderKeyProcess(kDecoderKeyProcess, keyMap);
    new AppDecoderKeyProcess(kAppDecoderKeyProcess, keyMap);
    // The load/save GUI process needs the node's load/save map, which comes with the log
    // layer; a node whose start data asks for it is told so.
    if (startData != nullptr && startData->m_loadSaveFlag != 0) {
        ZEB_ASSERT_VALUE(startData->m_loadSaveFlag);
    }
    if (ownHwUnitNo() == 0) {
        new OpControlProcess();
    }
    IMailDataExtract* extract = startData != nullptr ? startData->m_mailDataExtract : nullptr;
    if (networksettings::get(1, "Enabled", false) && networksettings::get(1, "UseKvtNetOnMachine", true)) {
        zeb::autolog::AutoLogServiceFactory::instance().create(extract);
    } else {
        new AutoLogProcess(extract);
    }
    new BaseControlProcess();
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
