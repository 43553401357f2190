// The start-up steps' own decisions: which panel map and key/LED kind a panel type gives,
// which log forms the network settings choose, the SDO locks, the storage places, and the
// start-up status items; and the stand-ins of services not built yet answer as unavailable.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Base/Base/Source/BaseAppInit.h"
#include "Base/Base/Source/IKeyLed.h"
#include "Base/Base/Source/NetworkSettings.h"
#include "Base/Base/Source/assertlog/AssertLogProcessFactory.h"
#include "Base/Base/Source/devlog/DeveloperLogProcessFactory.h"
#include "Base/Base/Source/kvtnet/node/SystemKvtNodeManager.h"
#include "Base/Base/Source/kvtnet/peer/SystemPeerManager.h"
#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/GlobalModuleInfo.h"
#include "Base/ZEBBasic/Source/memory/BufferMemoryDevice.h"
#include "Base/ZEBGeneral/Source/BaseDataBaseItems.h"
#include "Base/ZEBGeneral/Source/CanOpen/CanOpenProxyProcess.h"
#include "Base/ZEBGeneral/Source/CanOpen/CanOpenSDOFactory.h"
#include "Base/ZEBGeneral/Source/CanOpen/SDORemoteMutexProvider.h"
#include "Base/ZEBGeneral/Source/CanOpen/SDOSingleModuleMutexProvider.h"
#include "Base/ZEBGeneral/Source/DataBaseItemIds.h"
#include "Base/ZEBGeneral/Source/DataBaseStoragePlaces.h"
#include "Base/ZEBGeneral/Source/DataBaseTable.h"
#include "Base/ZEBGeneral/Source/GlobalDataBaseFactory.h"
#include "Base/ZEBGeneral/Source/IKeyMap.h"
#include "Base/ZEBGeneral/Source/IZEBDataBase.h"
#include "Base/ZEBGeneral/Source/OpPanelMap.h"
#include "Base/ZEBGeneral/Source/XMLCheckSumProxy.h"
#include "Base/ZEBGeneral/Source/kvtnet/node/IKvtNodeManager.h"
#include "Base/ZEBGeneral/Source/log/SingletonLogDatapointServer.h"
#include "Base/ZEBGeneral/Source/remotefile/RemoteFileHandlerProvider.h"
#include "tests/support/AssertReportRecorder.h"
#include "tests/support/DataBaseTestSupport.h"

namespace {

char g_program[] = "kestrum";
char g_unit0[] = "0";
char g_unit1[] = "1";
char* g_argvUnit0[] = {g_program, g_unit0, nullptr};
char* g_argvUnit1[] = {g_program, g_unit1, nullptr};

// Opens the protected steps of the framework start-up to the tests.
class OpenInit : public BaseAppInit {
public:
    explicit OpenInit(char** argv, bool singleModule = true) : BaseAppInit(singleModule, 2, argv) {}
    void setPanelType(std::int32_t type) { m_panelType = type; }
    using BaseInit::setUpOperatorPanel;
    using BaseInit::startAssertLog;
    using BaseInit::startDeveloperLog;
    BAS_DispStartData* startData() const { return m_pDispStartData; }
};

class StartUpSteps : public ::testing::Test {
protected:
    void SetUp() override { resetAll(); }
    void TearDown() override { resetAll(); }
    static void resetAll() {
        networksettings::resetForTest();
        resetOpPanelMapForTest();
        resetKeyLedForTest();
        zeb::devlog::DeveloperLogProcessFactory::instance().resetForTest();
        zeb::assertlog::AssertLogProcessFactory::instance().resetForTest();
        zeb::can_open::CanOpenSDOFactory::instance().resetForTest();
        SystemKvtNodeManager::resetForTest();
        SystemPeerManager::resetForTest();
    }
    zeb::test::AssertReportRecorder m_asserts;
};

} // namespace

TEST_F(StartUpSteps, PanelTypeChoosesTheMapAndTheKeyLedKind) {
    struct Case {
        std::int32_t panelType;
        std::int32_t mapType; // -1: the dummy map
        KeyLedType keyLed;
        int asserts;
    };
    // Type 3 is unknown twice (no map, no key/LED kind) and leaves the node without a map,
    // so the dummy is installed, asserted a third time.
    const Case cases[] = {{0, 0, 0, 0}, {1, 1, 1, 0}, {2, 2, 1, 0}, {3, -1, 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panelType);
        resetAll();
        m_asserts.clear();
        OpenInit init(g_argvUnit1);
        init.setPanelType(c.panelType);
        init.setUpOperatorPanel();
        IOpPanelMap* map = installedOpPanelMap();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->panelType(), c.mapType);
        EXPECT_TRUE(map->isInitialised());
        EXPECT_EQ(keyLedType(), c.keyLed);
        EXPECT_EQ(m_asserts.count(), c.asserts);
    }
}

TEST_F(StartUpSteps, AnInstalledPanelMapIsKeptAndInitialisedOnlyOnce) {
    OpPanelMapT3 own;
    installOpPanelMap(&own);
    OpenInit init(g_argvUnit1);
    init.setPanelType(0);
    init.setUpOperatorPanel();
    EXPECT_EQ(installedOpPanelMap(), &own);
    EXPECT_TRUE(own.isInitialised());
    EXPECT_EQ(m_asserts.count(), 0);
    initialiseOpPanelMap();
    EXPECT_EQ(m_asserts.count(), 1);
}

TEST_F(StartUpSteps, AKeyLedKindOutsideItsRangeEndsTheStep) {
    EXPECT_THROW(setKeyLedType(4), std::out_of_range);
    EXPECT_THROW(setKeyLedType(-1), std::out_of_range);
    try {
        setKeyLedType(4);
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("wrong KeyLedType"), std::string::npos);
    }
    EXPECT_EQ(keyLedType(), 0);
}

TEST_F(StartUpSteps, DeveloperAndAssertLogsTakeTheFormTheNetworkSettingsAsk) {
    using DevForm = zeb::devlog::DeveloperLogProcessFactory::Form;
    using AssertForm = zeb::assertlog::AssertLogProcessFactory::Form;
    struct Case {
        bool enabled;
        bool onMachine;
        bool useServices;
        DevForm devForm;
        AssertForm assertForm;
    };
    const Case cases[] = {
        {false, true, true, DevForm::Processes, AssertForm::Process},
        {true, false, true, DevForm::Processes, AssertForm::Process},
        {true, true, false, DevForm::Processes, AssertForm::Process},
        {true, true, true, DevForm::Service, AssertForm::Service},
    };
    const BAS_DispStartData defaults(0, nullptr, nullptr, nullptr, 1, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.enabled << c.onMachine << c.useServices);
        resetAll();
        networksettings::set(1, "Enabled", c.enabled);
        networksettings::set(1, "UseKvtNetOnMachine", c.onMachine);
        networksettings::set(3, "UseDeveloperLogService", c.useServices);
        networksettings::set(3, "UseAssertLogService", c.useServices);
        OpenInit init(g_argvUnit1);
        init.startDeveloperLog(defaults);
        init.startAssertLog();
        EXPECT_EQ(zeb::devlog::DeveloperLogProcessFactory::instance().form(), c.devForm);
        EXPECT_EQ(zeb::assertlog::AssertLogProcessFactory::instance().form(), c.assertForm);
        // No size list: one channel of 1000 entries.
        EXPECT_EQ(zeb::devlog::DeveloperLogProcessFactory::instance().rowLimits(),
                  std::vector<std::int32_t>{1000});
    }
    EXPECT_EQ(m_asserts.count(), 0);
}

TEST_F(StartUpSteps, AGivenSizeListOverridesTheChannelCount) {
    const std::vector<std::int32_t> sizes{200, 50, 7};
    const BAS_DispStartData data(0, nullptr, nullptr, nullptr, 1, &sizes);
    OpenInit init(g_argvUnit1);
    init.startDeveloperLog(data);
    EXPECT_EQ(zeb::devlog::DeveloperLogProcessFactory::instance().rowLimits(), sizes);
}

TEST_F(StartUpSteps, TheDefaultStartDataHasAKeyMapThatIgnoresKeys) {
    OpenInit init(g_argvUnit1);
    init.createDisplayStartData();
    ASSERT_NE(init.startData(), nullptr);
    IKeyMap* keyMap = init.startData()->m_keyMap;
    ASSERT_NE(keyMap, nullptr);
    keyMap->panelKey(5, false, 0);
    std::int32_t code = 0;
    EXPECT_FALSE(keyMap->ledCode(1, code, 0));
    EXPECT_EQ(init.startData()->m_loadSaveFlag, 0);
    EXPECT_EQ(init.startData()->m_mailDataExtract, nullptr);
}

TEST_F(StartUpSteps, SdoLocksAreSharedPerPartnerNodeAndLocalOtherwise) {
    zeb::can_open::SDORemoteMutexProvider remote;
    zeb::ZEBMutexBase& local = remote.mutexFor({1, 3});
    EXPECT_EQ(&remote.mutexFor({7, 9}), &local);
    zeb::ZEBMutexBase& node3 = remote.mutexFor({0, 3});
    EXPECT_NE(&node3, &local);
    EXPECT_EQ(&remote.mutexFor({0, 3}), &node3);
    EXPECT_NE(&remote.mutexFor({0, 4}), &node3);
    EXPECT_EQ(remote.resourceOfLock(3), -103);
    EXPECT_EQ(remote.resourceOfLock(4), -104);
    EXPECT_EQ(remote.resourceOfLock(5), -1);
}

TEST_F(StartUpSteps, ASecondSdoLockProviderIsRefusedAndTheFirstStays) {
    zeb::can_open::CanOpenSDOFactory& factory = zeb::can_open::CanOpenSDOFactory::instance();
    factory.installMutexProvider(zeb::can_open::SDORemoteMutexProvider::instance());
    try {
        factory.installMutexProvider(zeb::can_open::SDOSingleModuleMutexProvider::instance());
        FAIL() << "a second provider was taken";
    } catch (const zeb::exception::IllegalStateException& e) {
        EXPECT_STREQ(e.message(), "The SDO Mutex Provider is already defined");
    }
    EXPECT_EQ(factory.mutexProvider(), &zeb::can_open::SDORemoteMutexProvider::instance());
}

TEST_F(StartUpSteps, FunctionBlockTransfersAreSixClientEntriesInTableOrder) {
    zeb::can_open::CanOpenClientDictionary dictionary;
    registerFunctionBlockTransfers(dictionary);
    const std::vector<zeb::can_open::CanOpenClientEntry> entries = dictionary.entries();
    ASSERT_EQ(entries.size(), 6u);
    const std::int32_t sides[] = {0, 1, 0, 1, 0, 1};
    const std::uint8_t subIndexes[] = {0, 0, 1, 1, 2, 2};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        const zeb::can_open::CanOpenClientEntry& e = entries[i];
        EXPECT_EQ(e.connectionType, 3);
        EXPECT_EQ(e.objectIndex, 0x2010);
        EXPECT_EQ(e.serverModuleItem, -110070);
        EXPECT_EQ(e.side, sides[i]);
        EXPECT_EQ(e.subIndex, subIndexes[i]);
        EXPECT_EQ(e.requestItem, -110071 - 2 * static_cast<std::int32_t>(i));
        EXPECT_EQ(e.replyItem, e.requestItem - 1);
        EXPECT_TRUE(e.name.empty());
        EXPECT_TRUE(e.firstOption && e.secondOption);
    }
}

TEST_F(StartUpSteps, TheStartUpRegistersTheDisplayAndZevStoragePlaces) {
    storageplaces::resetForTest();
    OpenInit init(g_argvUnit1);
    EXPECT_EQ(storageplaces::registeredPlaces(), (std::vector<std::int32_t>{1, 6}));
    EXPECT_FALSE(storageplaces::isRegistered(0));
    // Rows added afterwards are recorded as well.
    DataBaseTable& table = DataBaseTable::instance();
    table.add(DataBaseTableItem(-990001, "TEST_DISPLAY_ITEM", DBT_LONG, 1, 1, 1, 0, 0, 10));
    table.add(DataBaseTableItem(-990002, "TEST_APP_ITEM", DBT_LONG, 1, 0, 1, 0, 0, 10));
    table.add(DataBaseTableItem(-990003, "TEST_ZEV_ITEM", DBT_LONG, 1, 6, 1, 0, 0, 10));
    const std::vector<std::int32_t> ids = storageplaces::recordedItemIds();
    auto has = [&ids](std::int32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    EXPECT_TRUE(has(-990001));
    EXPECT_FALSE(has(-990002));
    EXPECT_TRUE(has(-990003));
}

TEST_F(StartUpSteps, WithTheNetworkOffTheDummyManagersAreSelected) {
    for (bool enabled : {false, true}) {
        SCOPED_TRACE(enabled);
        resetAll();
        networksettings::set(1, "Enabled", enabled);
        OpenInit init(g_argvUnit1);
        init.startNetwork();
        // Until the network is built, a node with it on runs as one with it off.
        EXPECT_TRUE(SystemKvtNodeManager::isDummySelected());
        EXPECT_TRUE(SystemPeerManager::isDummySelected());
        ASSERT_NE(SystemKvtNodeManager::manager(), nullptr);
        EXPECT_THROW(SystemKvtNodeManager::manager()->getNode(zeb::kvtnet::node::NodeGuid()),
                     zeb::exception::NotSupportedOperationException);
    }
}

TEST_F(StartUpSteps, StandInsOfServicesNotBuiltAnswerAsUnavailable) {
    EXPECT_FALSE(zeb::can_open::CanOpenProxyProcess::instance().isAvailable());
    EXPECT_FALSE(zeb::can_open::CanOpenSDOFactory::instance().isAvailable());
    EXPECT_FALSE(XMLCheckSumRemote::instance().isAvailable());
    EXPECT_FALSE(XMLCheckSumProxy::instance().isAvailable());
    EXPECT_FALSE(SingletonLogDatapointServer::instance().isAvailable());
    EXPECT_FALSE(RemoteFileHandlerProvider::instance().getFileTimes(1, "A.TXT"));
    EXPECT_FALSE(RemoteFileHandlerProvider::instance().setFileTimes(1, "A.TXT"));
    EXPECT_FALSE(zeb::devlog::DeveloperLogProcessFactory::instance().isAvailable());
    EXPECT_FALSE(zeb::assertlog::AssertLogProcessFactory::instance().isAvailable());
    ensureKeyLedDriver();
    EXPECT_FALSE(isKeyLedDriverAvailable());
}

// ---- the start-up status items of the last pre-start step ----

namespace {

class StatusItems : public ::testing::Test {
protected:
    void SetUp() override {
        createBaseDataBaseItems();
        localItemsOnApplication = false;
    }
    void TearDown() override {
        GlobalDataBaseFactory::instance().install(nullptr);
        m_node.reset();
        localItemsOnApplication = false;
    }
    // The node's database over the process-wide item table, installed for the step.
    void installDataBase() {
        GlobalDataBaseFactory::instance().install(nullptr);
        m_node.reset();
        m_node = std::make_unique<zeb::test::DataBaseNode>(m_device, DataBaseTable::instance(),
                                                           &zeb::GlobalModuleInfo::instance().moduleInfo());
        GlobalDataBaseFactory::instance().install(m_node->db.get());
    }
    std::int32_t statusText() {
        bool ok = false;
        const std::int32_t value =
            IZEBDataBase().getLong(DataBaseIdent(DBI_STARTUP_STATUS_STR_ID, -3, 0), ok);
        EXPECT_TRUE(ok);
        return value;
    }
    bool finished() {
        bool ok = false;
        const bool value = IZEBDataBase().getBool(DataBaseIdent(DBI_STARTUP_FINISHED, -3, 0), ok);
        EXPECT_TRUE(ok);
        return value;
    }
    zeb::memory::BufferMemoryDevice m_device{6, 1u << 20, nullptr};
    std::unique_ptr<zeb::test::DataBaseNode> m_node;
};

} // namespace

TEST_F(StatusItems, TheFirstApplicationNodeMarksItsStartUpDoneAtTheEnd) {
    struct Case {
        char** argv;
        bool done;
    };
    // Only hardware unit 0 reports: text -32 ("start-up done") and the finished flag.
    const Case cases[] = {{g_argvUnit0, true}, {g_argvUnit1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argv[1]);
        OpenInit init(c.argv);
        installDataBase();
        const std::int32_t before = statusText();
        EXPECT_FALSE(finished());
        init.postPreStart();
        EXPECT_EQ(statusText(), c.done ? -32 : before);
        EXPECT_EQ(finished(), c.done);
        GlobalDataBaseFactory::instance().install(nullptr);
    }
}
