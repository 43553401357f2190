#include "Base/Base/Source/BaseInit.h"

#include <cstdlib>
#include <exception>
#include <map>

#include "Base/Base/Source/AliveReceiverTask.h"
#include "Base/Base/Source/Configuration.h"
#include "Base/Base/Source/DataBase.h"
#include "Base/Base/Source/DataBaseProxy.h"
#include "Base/Base/Source/DataProxyProcess.h"
#include "Base/Base/Source/DbItemAccess.h"
#include "Base/Base/Source/DbParamOrder.h"
#include "Base/Base/Source/DbProcess.h"
#include "Base/Base/Source/DualFileHandler.h"
#include "Base/Base/Source/EventReport.h"
#include "Base/Base/Source/HeartBeatProducer.h"
#include "Base/Base/Source/LanguageConfiguration.h"
#include "Base/Base/Source/LogCopyProcess.h"
#include "Base/Base/Source/MBoxInfoLogProcess.h"
#include "Base/Base/Source/ModuleInfo.h"
#include "Base/Base/Source/NetworkSettings.h"
#include "Base/Base/Source/NodeEndPoint.h"
#include "Base/Base/Source/NodeModuleInfo.h"
#include "Base/Base/Source/NodeState.h"
#include "Base/Base/Source/NvVariables.h"
#include "Base/Base/Source/PersistentData.h"
#include "Base/Base/Source/StartUpWait.h"
#include "Base/Base/Source/SystemConfiguration.h"
#include "Base/Base/Source/SystemStarterProcess.h"
#include "Base/Base/Source/VersionConfiguration.h"
#include "Base/Base/Source/console/BaseConsoleCommander.h"
#include "Base/Hw/Posix/DDNVRam.h"
#include "Base/Hw/Posix/ModulePeripheralFile.h"
#include "Base/Hw/Posix/OsShell.h"
#include "Base/Hw/Posix/TextPrint.h"
#include "Base/Hw/Posix/file_shell_posix.h"
#include "Base/Hw/Posix/ZEBConsole.h"
#include "Base/Hw/Posix/ZEBMutex.h"
#include "Base/ZEBBasic/Include/ZEBList.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/GlobalModuleInfo.h"
#include "Base/ZEBBasic/Source/IDataBaseTableQuery.h"
#include "Base/ZEBBasic/Source/Singleton.h"
#include "Base/ZEBBasic/Source/ZEBPoolMutex.h"
#include "Base/ZEBBasic/Source/commandline/CommandLineArgumentAccessor.h"
#include "Base/ZEBBasic/Source/memory/CrashDump.h"
#include "Base/ZEBGeneral/Source/BaseDataBaseItems.h"
#include "Base/ZEBGeneral/Source/BaseProcessTable.h"
#include "Base/ZEBGeneral/Source/CANLogProcess.h"
#include "Base/ZEBGeneral/Source/CanMailSubscriberProcess.h"
#include "Base/ZEBGeneral/Source/CrashMarker.h"
#include "Base/ZEBGeneral/Source/DataBaseTable.h"
#include "Base/ZEBGeneral/Source/Exception/DefaultExceptionHandler.h"
#include "Base/ZEBGeneral/Source/GlobalResource.h"
#include "Base/ZEBGeneral/Source/GlobalScreenPrinter.h"
#include "Base/ZEBGeneral/Source/ICan.h"
#include "Base/ZEBGeneral/Source/ILed.h"
#include "Base/ZEBGeneral/Source/IZEBDataBase.h"
#include "Base/ZEBGeneral/Source/MailServer.h"
#include "Base/ZEBGeneral/Source/ProcessMailReceiver.h"
#include "Base/ZEBGeneral/Source/ProcessMailSender.h"
#include "Base/ZEBGeneral/Source/ProcessMap.h"
#include "Base/ZEBGeneral/Source/ZEBTimerMail.h"
#include "Base/ZEBGeneral/Source/event/FrameworkSerialization.h"
#include "Base/ZEBGeneral/Source/mail/MailEventFactory.h"
#include "Base/ZEBGeneral/Source/mail/ZEBMailEvent.h"
#include "Base/ZEBGeneral/Source/thread/TimerScheduler.h"
#include "Base/ZEBGeneral/Source/event/SystemEventRegistry.h"
#include "Base/ZEBGeneral/Source/event/SystemEventRegistryBuilder.h"
#include "Base/ZEBGeneral/Source/memory/GlobalNvRam.h"

namespace {

constexpr std::int32_t kIoProcessId = -11;
constexpr std::int32_t kAllocatorRole = -1003;
constexpr std::int32_t kBackgroundLightInitializedItem = -110062;

// The node's CAN log process by module kind; none for a kind without one.
std::int32_t canLogProcessIdOfKind(std::int32_t kind) {
    switch (kind) {
    case 0:
        return -36;
    case 1:
        return -37;
    case 6:
        return -99;
    default:
        return -2;
    }
}

void runStateSetter(std::int32_t state) {
    setStartUpState(state);
}

void versionTexts(std::int32_t hwUnit, ZEBString& version, ZEBString& revision) {
    codeVersionText(hwUnit, version);
    codeRevisionText(hwUnit, revision);
}

} // namespace

// ---- BAS_DispStartData ----

BAS_DispStartData::BAS_DispStartData(std::int32_t loadSaveFlag, IKeyMap* keyMap, const char* name,
                                     IMailDataExtract* extractor, std::int32_t developerLogChannels,
                                     const std::vector<std::int32_t>* developerLogSizes)
    : m_loadSaveFlag(loadSaveFlag), m_keyMap(keyMap), m_mailDataExtract(extractor),
      m_developerLogChannels(developerLogChannels), m_name(name != nullptr ? name : "_KVT_") {
    if (developerLogSizes != nullptr) {
        m_developerLogSizes = *developerLogSizes;
    }
}

std::int32_t moduleNumberOfCommandLine(int argc, char** argv) {
    if (argc < 2 || argv == nullptr || argv[1] == nullptr) {
        return 0;
    }
    char* end = nullptr;
    const long value = std::strtol(argv[1], &end, 10);
    if (end == argv[1]) {
        return 0;
    }
    return static_cast<std::int32_t>(static_cast<std::uint16_t>(value));
}

// ---- BaseInitBase ----

BaseInitBase::BaseInitBase(std::int32_t moduleKind, int argc, char** argv) {
    CommandLineArgumentAccessor::setArguments(argc, argv);
    m_moduleInfoTable = std::make_unique<NodeModuleInfo>(moduleKind, moduleNumberOfCommandLine(argc, argv),
                                                         argc, const_cast<const char* const*>(argv));
    m_pModuleInfo = &zeb::GlobalModuleInfo::instance().moduleInfo();
}

BaseInitBase::~BaseInitBase() {
    delete m_pDispStartData;
}

int BaseInitBase::run() {
    try {
        startRuntime(nullptr, nullptr);
        appPreInit();
        startSystem(m_persistentVersion, m_starterFlag, m_persistentOption);
        registerTables();
        startDataBase();
        createDisplayStartData();
        mainStart(m_pDispStartData);
        createAppProcesses();
        if (m_pReportSender != nullptr) {
            preStart(*m_pReportSender);
        } else {
            preStart(ProcessIdent(ProcessIdent::kNoProcess, 0, m_pModuleInfo->ownModuleNumber()));
        }
        return idleForever();
    } catch (const std::exception& e) {
        GlobalScreenPrinter::printer().printLine("Uncaught exception in main thread:");
        GlobalScreenPrinter::printer().printLine(e.what());
        throw;
    } catch (...) {
        GlobalScreenPrinter::printer().printLine("Unknown exception in main thread");
        throw;
    }
}

void BaseInitBase::startRuntime(const std::uint32_t* can0, const std::uint32_t* can1) {
    // Hooks by which the lower layers reach the node's services.
    oshSetCrashMarkerWriter(&writeCrashMarker);
    oshSetDataDiskQuery(&modulePeripheralDataDiskQuery);
    zeb::setDataBaseTableLookup(&DataBaseTable::lookup);
    zeb::events::registerFrameworkSerialization();
    registerModuleAddressComparisons();
    zeb::exception::setRunStateSetter(&runStateSetter);
    setUnitVersionTexts(&versionTexts);
    nodestate::install();

    osShellInit(m_pModuleInfo->ownTypeName(), true);
    // Several nodes share one working folder on the PC: each keeps its NV-RAM in its own.
    setNvRamFolder(oshMainFolder());
    // The node's main disk is its own folder, written by its logs (the CAN file logs among
    // them) from the start; the switch guards a real unit's flash only.
    fshSetSwitch(false);
    installPoolMutex(new ZEBMutex("ZEBPoolMutex"));
    setupConsoleOutput(m_consoleRows, false);
    setSingletonMutex(new ZEBMutex("SingletonMutex"));
    setStartUpState(0);
    initCan(can0, can1);
}

void BaseInitBase::initCan(const std::uint32_t* can0, const std::uint32_t* can1) {
    ICan::init(m_createCanNet0, m_createCanNet1, nullptr, can0, can1);
}

void BaseInitBase::createDisplayStartData() {
    // The default start data has no operator keys: its key map is left out until the key
    // map of the I/O layer exists.
    delete m_pDispStartData;
    m_pDispStartData = new BAS_DispStartData(0, nullptr, nullptr, nullptr, 1, nullptr);
}

int BaseInitBase::idleForever() {
    for (;;) {
        oshSleep(10000);
    }
}

void BaseInitBase::traceStartUp(const char* text) {
    if (m_traceStartUp) {
        textPrintf("%s", text);
    }
}

// ---- BaseInit ----

BaseInit::BaseInit(std::int32_t moduleKind, int argc, char** argv) : BaseInitBase(moduleKind, argc, argv) {}

void BaseInit::startSystem(std::int32_t persistentVersion, bool starterFlag, std::int32_t persistentOption) {
    const std::int32_t format = versionFormat();
    if (format == 3) {
        PersistentStorage::instance().open(persistentVersion, persistentOption);
    } else if (format == 4) {
        PersistentStorage::instance().open(m_versionText);
    } else {
        ZEB_ASSERT_VALUE(format);
    }
    setPersistentVersion(persistentVersion, m_versionText);
    // The crash text goes to NV-RAM first, before any item takes its place there.
    zeb::memory::GlobalCrashDumpProvider::instance().install(&GlobalNvRam::instance().proxy());
    ConfigurationController::instance();
    SystemConfiguration::instance();
    LanguageConfiguration::instance();
    SerialNoConf::instance();
    BaseVersion::instance();
    CheckSumConfiguration::instance();
    createSoftwareVersionRecords();

    new HeartBeatProducer();
    new SystemStarterProcess(starterFlag);
    createLed();
    oshStartAllProcesses();

    startup::waitFor(
        "the system configuration", [] { return isConfigurationComplete(); }, startup::kPollMs,
        [this] {
            ConfigurationController& controller = ConfigurationController::instance();
            if (controller.isLoadFailed() || controller.isModuleFailed()) {
                runStarted();
            }
        });
    systemConfigured();

    // The persistent data belongs to this rig and this node: serial number, colon, node name.
    ZEBString signature = SerialNoConf::instance().serialNumberText();
    signature += ":";
    signature += m_pModuleInfo->ownTypeName();
    PersistentStorage::instance().checkSignature(signature);

    new AliveReceiverTask();
    oshStartAllProcesses();
    oshSleep(1500);
    new BaseConsoleCommander();
    // Item tables before the data base is built from them in step 7.
    createBaseDataBaseItems();
    // The local items of an application node are its single-module variant's (step 6).
    if (ownModuleKind() != 0) {
        createLocalDataBaseItems(ownModuleKind());
    }
    registerBaseProcessIds();
    startProcessMail();
    zeb::thread::SingletonTimerScheduler::instance();
}

void BaseInit::startProcessMail() {
    static bool started = false;
    if (started) {
        ZEB_ASSERT_FAILED();
        return;
    }
    started = true;
    new ProcessMailSender();
    SystemConfiguration& system = SystemConfiguration::instance();
    if (ownModuleKind() != 6 && system.isCciPresent()) {
        new ProcessMailReceiver(7);
    }
    ZEBList<std::int32_t> list;
    if (system.collectPresentBooms(list) == 0) {
        ZEB_ASSERT_FAILED();
    }
    for (std::int32_t boom : list) {
        const std::int32_t unit = hwUnitOf(0, boom);
        if (unit != ownHwUnitNo()) {
            new ProcessMailReceiver(unit);
        }
    }
    system.collectPresentDisplays(list);
    for (std::int32_t display : list) {
        const std::int32_t unit = hwUnitOf(1, display);
        if (unit != ownHwUnitNo()) {
            new ProcessMailReceiver(unit);
        }
    }
}

void BaseInit::startDataBase() {
    preDataBase();
    DataBase* dataBase = new DataBase();
    dataBase->install();
    installDbParamOrderSender();
    installDataBaseItemAccess();
    oshStartAllProcesses();
    setStartUpState(2);
    startup::waitFor("the data base", [dataBase] { return dataBase->isInitReady(); });
    setStartUpState(3);
    textPrintf("db isInitReady");
    ZEBList<std::int32_t> units;
    SystemConfiguration::instance().collectPresentNodeUnits(units);
    m_hwModules.clear();
    for (std::int32_t unit : units) {
        m_hwModules.push_back(unit);
    }
    zeb::events::SystemEventRegistryBuilder::initSystemEventRegistry(m_hwModules);
    startNetwork();
    postDataBase();
    NvVariables::instance();
    publishVersions();
    // Parameter orders and timer mails reach the active contexts as events.
    static zeb::mail::ZEBMailEvent<DbParamOrder, DbParamOrder::kMessageId>::Creator s_paramOrderEvents;
    static zeb::mail::ZEBMailEvent<ZEBTimerMail, ZEBTimerMail::kMessageId>::Creator s_timerEvents;
    zeb::mail::SingletonMailEventFactory::instance()->registerCreator(&s_paramOrderEvents);
    zeb::mail::SingletonMailEventFactory::instance()->registerCreator(&s_timerEvents);
}

void BaseInit::startNetwork() {
    if (networksettings::get(1, "Enabled", false)) {
        // The kvtnet services join the start here once they are built; until then the node
        // runs without them, as with the setting off.
        networksettings::get(1, "UseKvtNetOnMachine", true);
    }
}

void BaseInit::mainStart(BAS_DispStartData* startData) {
    preMainStart();
    zeb::events::SystemEventRegistry::instance();
    if (ownHwUnitNo() == 0) {
        new GlobalResourceManager();
    }
    new GlobalResourceAllocate(ProcessMap::instance()->processIdOf(kAllocatorRole, ownModuleKind()),
                               ProcessIdent(GlobalResourceManager::kProcessId, 0, 0));
    DataBaseProxy::instance();
    DbProcess* dbProcess = new DbProcess(*DataBase::instance());
    // Only the nodes of the configured system answer: the others of the module information
    // have no process mail to carry the data base's mails to. The data base process names
    // its peers by node number, as process idents do.
    std::map<std::int32_t, std::int32_t> peers;
    for (std::int32_t unit : m_hwModules) {
        if (unit != ownHwUnitNo()) {
            peers[moduleInstanceOf(unit)] = moduleKindOf(unit);
        }
    }
    dbProcess->setPeers(peers);
    new DataProxyProcess();
    traceStartUp("BaseInit::mainStart: ...........................1");
    oshStartAllProcesses();
    traceStartUp("BaseInit::mainStart: ...........................2");
    setStartUpState(4);
    startup::waitFor("the data proxy", [] { return DataProxyProcess::isReady(); });
    setStartUpState(6);
    traceStartUp("BaseInit::mainStart: ...........................3");
    if (startData == nullptr) {
        ZEB_ASSERT_FAILED();
    }
    // The key/LED driver, the keyboard process, the developer log and the assert log belong
    // to the operator-panel and log layers; a node starts without them until those are built.
    traceStartUp("BaseInit::mainStart: ...........................4");
    new MBoxInfoLogProcess();
    traceStartUp("BaseInit::mainStart: ...........................5");
    new CanMailSubscriberProcess();
    traceStartUp("BaseInit::mainStart: ...........................6");
    traceStartUp("BaseInit::mainStart: ...........................7");
    new LogCopyProcess();
    // The receiver of the frames the CAN nets log without a file of their own.
    new CANLogProcess(canLogProcessIdOfKind(ownModuleKind()));
    traceStartUp("BaseInit::mainStart: ...........................8");
    if (DataBaseTable::instance().findRow(kBackgroundLightInitializedItem) != nullptr) {
        IZEBDataBase items;
        const DataBaseIdent light(kBackgroundLightInitializedItem, ownHwUnitNo(), 0);
        bool ok = false;
        if (!items.getBool(light, ok) && ok) {
            items.setBool(light, true);
        }
    }
    postMainStart(startData);
    traceStartUp("BaseInit::mainStart: ...........................9");
}

void BaseInit::preStart(const ProcessIdent& reportSender) {
    prePreStart();
    MailServer* server = MailServer::instance();
    if (server != nullptr && server->isRegistered(ProcessIdent(kIoProcessId, 0, ownHwUnitNo()))) {
        int count = 0;
        startup::waitFor("the I/O initialisation", [&count] {
            if (isIoInitialized()) {
                return true;
            }
            ++count;
            return false;
        });
        textPrintf("Wait for io init %i", count);
    }
    textPrintf("System prestarted");
    setSystemPrestarted();
    startup::waitFor("the system start", [] { return isSystemStarted(); });
    startReporting(reportSender);
    oshStartAllProcesses();
    notifyLed();
    postPreStart();
}

void BaseInit::runStarted() {
    registerBaseProcessIds();
    preRunStarted();
    oshStartAllProcesses();
    for (;;) {
        oshSleep(10000);
    }
}
