#include "Base/Base/Source/BaseInit.h"

#include <cstdlib>
#include <exception>
#include <map>

#include "Base/Base/Source/AliveLocalNetReceiverTask.h"
#include "Base/Base/Source/AliveReceiverTask.h"
#include "Base/Base/Source/CanFtpAccess.h"
#include "Base/Base/Source/Configuration.h"
#include "Base/Base/Source/DataBase.h"
#include "Base/Base/Source/DataBaseProxy.h"
#include "Base/Base/Source/DataProxyProcess.h"
#include "Base/Base/Source/DbItemAccess.h"
#include "Base/Base/Source/DbParamOrder.h"
#include "Base/Base/Source/DbProcess.h"
#include "Base/Base/Source/DualFileHandler.h"
#include "Base/Base/Source/EventReport.h"
#include "Base/Base/Source/EventMap.h"
#include "Base/Base/Source/HeartBeatProducer.h"
#include "Base/Base/Source/IKeyLed.h"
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
#include "Base/Base/Source/assertlog/AssertLogProcessFactory.h"
#include "Base/Base/Source/devlog/DeveloperLogProcessFactory.h"
#include "Base/Base/Source/kvtnet/node/SystemKvtNodeManager.h"
#include "Base/Base/Source/kvtnet/peer/SystemPeerManager.h"
#include "Base/Base/Source/console/BaseConsoleCommander.h"
#include "Base/Base/Source/console/ConsoleSession.h"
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
#include "Base/ZEBGeneral/Source/CanOpen/CanOpenProxyProcess.h"
#include "Base/ZEBGeneral/Source/CanOpen/CanOpenSDOFactory.h"
#include "Base/ZEBGeneral/Source/CanOpen/SDORemoteMutexProvider.h"
#include "Base/ZEBGeneral/Source/CanOpen/SDOSingleModuleMutexProvider.h"
#include "Base/ZEBGeneral/Source/CrashMarker.h"
#include "Base/ZEBGeneral/Source/DataBaseStoragePlaces.h"
#include "Base/ZEBGeneral/Source/EmergencyReceiver.h"
#include "Base/ZEBGeneral/Source/DataBaseTable.h"
#include "Base/ZEBGeneral/Source/Exception/DefaultExceptionHandler.h"
#include "Base/ZEBGeneral/Source/GlobalResource.h"
#include "Base/ZEBGeneral/Source/GlobalScreenPrinter.h"
#include "Base/ZEBGeneral/Source/ICan.h"
#include "Base/ZEBGeneral/Source/ILed.h"
#include "Base/ZEBGeneral/Source/IKeyMap.h"
#include "Base/ZEBGeneral/Source/IZEBDataBase.h"
#include "Base/ZEBGeneral/Source/KeyboardProcess.h"
#include "Base/ZEBGeneral/Source/MailServer.h"
#include "Base/ZEBGeneral/Source/OpPanelMap.h"
#include "Base/ZEBGeneral/Source/ProcessMailReceiver.h"
#include "Base/ZEBGeneral/Source/ProcessMailSender.h"
#include "Base/ZEBGeneral/Source/ProcessMap.h"
#include "Base/ZEBGeneral/Source/XMLCheckSumProxy.h"
#include "Base/ZEBGeneral/Source/ZEBTimerMail.h"
#include "Base/ZEBGeneral/Source/event/FrameworkSerialization.h"
#include "Base/ZEBGeneral/Source/mail/MailEventFactory.h"
#include "Base/ZEBGeneral/Source/mail/ZEBMailEvent.h"
#include "Base/ZEBGeneral/Source/thread/TimerScheduler.h"
#include "Base/ZEBGeneral/Source/event/SystemEventRegistry.h"
#include "Base/ZEBGeneral/Source/event/SystemEventRegistryBuilder.h"
#include "Base/ZEBGeneral/Source/log/SingletonLogDatapointServer.h"
#include "Base/ZEBGeneral/Source/log/SingletonLogService.h"
#include "Base/ZEBGeneral/Source/memory/GlobalNvRam.h"
#include "Base/ZEBGeneral/Source/remotefile/RemoteFileHandlerProvider.h"
#include "Base/ZEBGeneral/Source/service/ServiceRegistryStartup.h"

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

constexpr std::int32_t kLogTimingRole = -1006;
constexpr std::int32_t kLogSyncRole = -1007;
constexpr std::int32_t kLogServiceRole = -1009;
constexpr std::int32_t kRemoteFileRole = -1011;
constexpr std::int32_t kDeveloperLogRows = 1000;

// The start-up's network switches: the network itself, and whether it links the nodes of
// this machine.
bool networkEnabled() {
    return networksettings::get(1, "Enabled", false);
}

bool kvtNetOnMachine() {
    return networksettings::get(1, "UseKvtNetOnMachine", true);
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

void registerFunctionBlockTransfers(zeb::can_open::CanOpenClientDictionary& dictionary) {
    struct Row {
        std::int32_t side;
        std::uint8_t subIndex;
        std::int32_t request;
        std::int32_t reply;
    };
    static constexpr Row kRows[] = {
        {0, 0, -110071, -110072}, {1, 0, -110073, -110074}, {0, 1, -110075, -110076},
        {1, 1, -110077, -110078}, {0, 2, -110079, -110080}, {1, 2, -110081, -110082},
    };
    for (const Row& row : kRows) {
        zeb::can_open::CanOpenClientEntry entry;
        entry.connectionType = 3;
        entry.objectIndex = 0x2010;
        entry.subIndex = row.subIndex;
        entry.serverModuleItem = -110070;
        entry.side = row.side;
        entry.requestItem = row.request;
        entry.replyItem = row.reply;
        entry.firstOption = true;
        entry.secondOption = true;
        dictionary.add(entry);
    }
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
            preStart(ProcessIdent(ProcessIdent::kNoProcess, 0, m_pModuleInfo->nodeNumber()));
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
    // Assertion time tags count in the node's ticks.
    AssertHandler::instance().setTimeTagFunction(
        [](const char*, int) { return static_cast<std::int32_t>(oshTickCount()); });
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
    // A node without operator keys: its keys go nowhere. Both live as long as the program.
    static IgnoringKeyHandler s_keyHandler;
    static IKeyMap s_keyMap(s_keyHandler);
    delete m_pDispStartData;
    m_pDispStartData = new BAS_DispStartData(0, &s_keyMap, nullptr, nullptr, 1, nullptr);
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

BaseInit::BaseInit(std::int32_t moduleKind, int argc, char** argv) : BaseInitBase(moduleKind, argc, argv) {
    // The display's and the ZEV's own items.
    storageplaces::registerStoragePlace(1);
    storageplaces::registerStoragePlace(6);
}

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

    auto* emergencies = new EmergencyReceiver();
    ZEBList<std::int32_t> nodeUnits;
    SystemConfiguration::instance().listAllNodeUnits(nodeUnits);
    for (std::int32_t unit : nodeUnits) {
        emergencies->subscribe(unit);
    }
    EmergencyReceiver::setNodeReceiver(emergencies);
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
    setUpOperatorPanel();

    // The persistent data belongs to this rig and this node: serial number, colon, node name.
    ZEBString signature = SerialNoConf::instance().serialNumberText();
    signature += ":";
    signature += m_pModuleInfo->ownTypeName();
    PersistentStorage::instance().checkSignature(signature);

    new AliveReceiverTask();
    oshStartAllProcesses();
    oshSleep(1500);
    new BaseConsoleCommander();
    startNodeConsoleSession();
    // Item tables before the data base is built from them in step 7.
    createBaseDataBaseItems();
    zeb::eventreport::registerBaseEvents();
    // The local items of an application node are its single-module variant's (step 6).
    if (ownModuleKind() != 0) {
        createLocalDataBaseItems(ownModuleKind());
    }
    registerBaseProcessIds();
    startProcessMail();
    zeb::can_open::CanOpenProxyProcess::instance();
    if (m_singleModule) {
        zeb::can_open::CanOpenSDOFactory::instance().installMutexProvider(
            zeb::can_open::SDOSingleModuleMutexProvider::instance());
    } else {
        zeb::can_open::CanOpenSDOFactory::instance().installMutexProvider(
            zeb::can_open::SDORemoteMutexProvider::instance());
    }
    // Constructing the access makes sure the node's file-transfer client proxy exists.
    CanFtpAccess fileTransfer;
    XMLCheckSumRemote::instance();
    XMLCheckSumProxy::instance();
    zeb::thread::SingletonTimerScheduler::instance();
}

void BaseInit::setUpOperatorPanel() {
    if (installedOpPanelMap() == nullptr) {
        createOpPanelMap(m_panelType);
    }
    if (m_panelType == 1 || m_panelType == 2) {
        setKeyLedType(1);
    } else if (m_panelType != 0) {
        ZEB_ASSERT_VALUE(m_panelType);
    }
    initialiseOpPanelMap();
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
    if (ownModuleKind() == 0) {
        new AliveLocalNetReceiverTask();
    }
    DataBase* dataBase = new DataBase();
    dataBase->install();
    installDbParamOrderSender();
    installDataBaseItemAccess();
    zeb::can_open::CanOpenSDOFactory& sdo = zeb::can_open::CanOpenSDOFactory::instance();
    registerFunctionBlockTransfers(sdo.clientDictionary());
    sdo.createServerTask(0);
    sdo.createClientProcess();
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
    ProcessMap& processes = *ProcessMap::instance();
    SingletonLogDatapointServer::instance().start(processes.identOf(kLogTimingRole, ownHwUnitNo()),
                                                  processes.identOf(kLogSyncRole, ownHwUnitNo()));
    SingletonLogService::instance().start(processes.identOf(kLogServiceRole, ownHwUnitNo()));
    zeb::events::SystemEventRegistryBuilder::initSystemEventRegistry(m_hwModules);
    startNetwork();
    zeb::service::startServiceRegistry();
    postDataBase();
    NvVariables::instance();
    publishVersions();
    // Parameter orders and timer mails reach the active contexts as events.
    static zeb::mail::ZEBMailEvent<DbParamOrder, DbParamOrder::kMessageId>::Creator s_paramOrderEvents;
    static zeb::mail::ZEBMailEvent<ZEBTimerMail, ZEBTimerMail::kMessageId>::Creator s_timerEvents;
    zeb::mail::SingletonMailEventFactory::instance()->registerCreator(&s_paramOrderEvents);
    zeb::mail::SingletonMailEventFactory::instance()->registerCreator(&s_timerEvents);
    if (networkEnabled() && kvtNetOnMachine()) {
        RemoteFileHandlerProvider::startRemoteFileHandler(processes.identOf(kRemoteFileRole, ownHwUnitNo()));
        RemoteFileHandlerProvider::instance();
    }
    SingletonLogDatapointServer::instance().startWork();
}

void BaseInit::startNetwork() {
    if (networkEnabled()) {
        // The network's own managers join the start here once the network is built; until
        // then a node with the network on runs as one with it off.
        kvtNetOnMachine();
    }
    SystemKvtNodeManager::selectDummy();
    SystemPeerManager::selectDummy();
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
    // have no process mail to carry the data base's mails to. A display and a boom share
    // node numbers, so the peers are named by hardware unit.
    std::map<std::int32_t, std::int32_t> peers;
    for (std::int32_t unit : m_hwModules) {
        if (unit != ownHwUnitNo()) {
            peers[unit] = moduleKindOf(unit);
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
    ensureKeyLedDriver();
    if (startData != nullptr) {
        setKeyLedKeyMap(startData->m_keyMap);
        if (startData->m_keyMap != nullptr) {
            new KeyboardProcess(*startData->m_keyMap);
        } else {
            ZEB_ASSERT_FAILED();
        }
        traceStartUp("BaseInit::mainStart: ...........................4");
        startDeveloperLog(*startData);
    } else {
        ZEB_ASSERT_FAILED();
    }
    new MBoxInfoLogProcess();
    traceStartUp("BaseInit::mainStart: ...........................5");
    new CanMailSubscriberProcess();
    traceStartUp("BaseInit::mainStart: ...........................6");
    startAssertLog();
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

void BaseInit::startDeveloperLog(const BAS_DispStartData& startData) {
    zeb::devlog::DeveloperLogProcessFactory& factory = zeb::devlog::DeveloperLogProcessFactory::instance();
    const bool service =
        networkEnabled() && kvtNetOnMachine() && networksettings::get(3, "UseDeveloperLogService", false);
    if (startData.m_developerLogSizes.empty()) {
        if (service) {
            factory.createDeveloperLogService(startData.m_developerLogChannels, kDeveloperLogRows);
        } else {
            factory.createDeveloperLogProcess(startData.m_developerLogChannels, kDeveloperLogRows);
        }
    } else if (service) {
        factory.createDeveloperLogService(startData.m_developerLogSizes);
    } else {
        factory.createDeveloperLogProcess(startData.m_developerLogSizes);
    }
}

void BaseInit::startAssertLog() {
    zeb::assertlog::AssertLogProcessFactory& factory = zeb::assertlog::AssertLogProcessFactory::instance();
    if (networkEnabled() && kvtNetOnMachine() && networksettings::get(3, "UseAssertLogService", false)) {
        factory.startService();
    } else {
        factory.startProcess();
    }
}

void BaseInit::preStart(const ProcessIdent& reportSender) {
    prePreStart();
    MailServer* server = MailServer::instance();
    if (server != nullptr && server->isRegistered(ProcessIdent(kIoProcessId))) {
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
    if (m_pDispStartData != nullptr && m_pDispStartData->m_keyMap != nullptr) {
        m_pDispStartData->m_keyMap->setStarted();
    }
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
