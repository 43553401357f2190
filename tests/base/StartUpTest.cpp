#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "Base/Base/Source/BaseInit.h"
#include "Base/Base/Source/BaseModuleInfo.h"
#include "Base/Base/Source/Configuration.h"
#include "Base/Base/Source/EventReport.h"
#include "Base/Base/Source/ModuleInfo.h"
#include "Base/Base/Source/NodeState.h"
#include "Base/Base/Source/StartUpWait.h"
#include "Base/Base/Source/SystemConfiguration.h"
#include "Base/Base/Source/SystemStarterProcess.h"
#include "Base/Hw/Posix/Mailbox.h"
#include "Base/ZEBGeneral/Source/CanIdentity.h"
#include "Base/ZEBGeneral/Source/GlobalScreenPrinter.h"
#include "tests/support/AssertReportRecorder.h"
#include "tests/support/OsShellForTests.h"
#include "tests/support/TempFolder.h"

namespace {

std::mutex g_linesMutex;
std::vector<std::string> g_lines;

void catchLine(const char* line) {
    std::lock_guard<std::mutex> lock(g_linesMutex);
    g_lines.emplace_back(line);
}

bool printed(const std::string& text) {
    std::lock_guard<std::mutex> lock(g_linesMutex);
    for (const std::string& line : g_lines) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

CanMailRecord nodeState(std::int32_t unit, std::uint8_t state) {
    CanMailRecord mail;
    mail.identity = CanIdentity{0, 14, false, unit};
    mail.length = 1;
    mail.data[0] = state;
    return mail;
}

class SystemStarterTest : public zeb::test::OsShellReady, public ::testing::Test {
protected:
    void SetUp() override {
        resetStartUpForTest();
        resetReportingForTest();
        g_lines.clear();
        startup::setLineSink(&catchLine);
        setConfigurationFolder(m_folder.path());
        setSendAllPackedPause(0);
        setConfigurationCanSender([](CanMail&) {});
        SystemStarterProcess::Timing t;
        t.firstAliveMs = 3000;
        t.laterAliveMs = 300;
        t.configurationMs = 3000;
        SystemStarterProcess::setTiming(t);
        oshCreateMailbox(m_mailbox, kCanMailSize, 20, "TestStarterMbx");
    }
    void TearDown() override {
        startup::setLineSink(nullptr);
        setConfigurationCanSender(nullptr);
        setConfigurationFolder("");
        SystemStarterProcess::setTiming({});
        resetStartUpForTest();
    }
    zeb::test::AssertReportRecorder m_asserts;
    zeb::test::TempFolder m_folder{"starter"};
    OSH_Mailbox m_mailbox;
};

class MasterTest : public SystemStarterTest {
protected:
    BaseModuleInfo m_module{BaseModuleInfo::kKindDisp, 0};
};

class SlaveTest : public SystemStarterTest {
protected:
    BaseModuleInfo m_module{BaseModuleInfo::kKindApp, 0};
};

} // namespace

// Booms 1 and 2 configured, boom 2 silent: it is disabled, and the master never counts
// itself (it cannot hear its own heartbeat) among the silent ones.
TEST_F(MasterTest, ASilentConfiguredBoomIsDisabled) {
    SystemConfiguration& system = SystemConfiguration::instance();
    system.restoreDefaults();
    for (const char* line : {"DISP_1 1 1", "BOOM_1 1 1", "BOOM_2 1 1"}) {
        system.applyLine(line);
    }
    const CanMailRecord alive = nodeState(0, 127);
    ASSERT_TRUE(oshSendMail(m_mailbox, &alive));
    EXPECT_EQ(SystemStarterProcess::aliveWait(m_mailbox), 1);
    EXPECT_TRUE(printed("Got PreOperational Mail from BO_1"));
    EXPECT_TRUE(printed("TIMEOUT: Not all modules sends Alive message"));
    EXPECT_TRUE(printed("Disable BO_2 in SystemConfiguration"));
    EXPECT_FALSE(printed("Removes DI_1 from SystemConfiguration"));
    EXPECT_EQ(system.value(SystemConfiguration::BOOM_2), -1);
    EXPECT_TRUE(system.isBoomPresent(0));
    EXPECT_TRUE(system.isDisplayPresent(0));
}

TEST_F(MasterTest, NoConfigurationFileStopsTheMaster) {
    const CanMailRecord alive = nodeState(0, 127);
    ASSERT_TRUE(oshSendMail(m_mailbox, &alive));
    EXPECT_EQ(SystemStarterProcess::masterSequence(m_mailbox), SystemStarterProcess::Outcome::Parked);
    EXPECT_TRUE(printed("Configuration error: No configuration file"));
    EXPECT_TRUE(ConfigurationController::instance().isLoadFailed());
    EXPECT_FALSE(isConfigurationComplete());
    EXPECT_FALSE(isSystemStarted());
}

TEST_F(SlaveTest, ALoadFailureOfTheMasterStopsTheSlave) {
    ConfigurationController& controller = ConfigurationController::instance();
    controller.setLoadFailed();
    CanMailRecord records;
    records.identity = CanIdentity{0, 14, true, -1};
    records.length = 8;
    controller.pack(records.data);
    controller.setValue(ConfigurationController::LOAD_FAILED, 0);
    ASSERT_TRUE(oshSendMail(m_mailbox, &records));
    EXPECT_EQ(SystemStarterProcess::slaveSequence(m_mailbox), SystemStarterProcess::Outcome::Parked);
    EXPECT_TRUE(printed("Configuration loaded with CfgId = 183"));
    EXPECT_TRUE(printed("Configuration error: No configuration loaded"));
    EXPECT_FALSE(isConfigurationComplete());
}

TEST_F(SlaveTest, NoMasterTimesOut) {
    SystemStarterProcess::Timing t = SystemStarterProcess::timing();
    t.configurationMs = 200;
    SystemStarterProcess::setTiming(t);
    EXPECT_EQ(SystemStarterProcess::slaveSequence(m_mailbox), SystemStarterProcess::Outcome::Parked);
    EXPECT_TRUE(printed("TIMEOUT: No configuration loaded"));
    EXPECT_TRUE(ConfigurationController::instance().isLoadFailed());
}

TEST(SystemStarterMonitorTest, MemoryLowStateHasTwoThresholdsOfTenPercent) {
    zeb::test::AssertReportRecorder asserts;
    bool low = false;
    low = SystemStarterProcess::checkMemory(12, 100, low);
    EXPECT_FALSE(low);
    EXPECT_EQ(asserts.count(), 0);
    low = SystemStarterProcess::checkMemory(9, 100, low);
    EXPECT_TRUE(low);
    EXPECT_EQ(asserts.count(), 3); // the text, the available and the total amount
    low = SystemStarterProcess::checkMemory(8, 100, low);
    EXPECT_EQ(asserts.count(), 3);
    low = SystemStarterProcess::checkMemory(10, 100, low);
    EXPECT_FALSE(low);
    EXPECT_EQ(asserts.count(), 4);
}

// Each resource enters its low state below its lower threshold, stays low up to its upper
// one and leaves it there; entering reports the text, the free count and the total.
TEST(SystemStarterMonitorTest, ResourceLowStatesHaveTwoThresholds) {
    using R = SystemStarterProcess::Resource;
    struct Case {
        R resource;
        int free;
        bool lowBefore;
        bool lowAfter;
        int asserts;
        const char* text;
    };
    const Case cases[] = {
        {R::Handles, 32, false, false, 0, nullptr},
        {R::Handles, 31, false, true, 3, "Free handles limit exceeded"},
        {R::Handles, 38, true, true, 0, nullptr},
        {R::Handles, 39, true, false, 1, "Free handles is below limit"},
        {R::Objects, 31, false, true, 3, "Free objects limit exceeded"},
        {R::Objects, 39, true, false, 1, "Free objects is below limit"},
        {R::Types, 3, false, false, 0, nullptr},
        {R::Types, 2, false, true, 3, "Free types limit exceeded"},
        {R::Types, 3, true, true, 0, nullptr},
        {R::Types, 4, true, false, 1, "Free types is below limit"},
    };
    for (const Case& c : cases) {
        zeb::test::AssertReportRecorder asserts;
        EXPECT_EQ(SystemStarterProcess::checkResource(c.resource, c.free, c.lowBefore), c.lowAfter) << c.free;
        EXPECT_EQ(asserts.count(), c.asserts) << c.free;
        if (c.text != nullptr) {
            EXPECT_TRUE(asserts.contains(c.text)) << c.text;
        }
    }
}

// The start command names its unit by its CAN priority; only "every unit" sends 0, so the
// first boom (unit 0) does not start every slave at once.
TEST(SystemStarterMonitorTest, StartCommandsAddressTheirUnit) {
    BaseModuleInfo module{BaseModuleInfo::kKindDisp, 0};
    const CanMailRecord boom1 = SystemStarterProcess::startCommand(0, 0);
    EXPECT_EQ(boom1.identity.functionCode, 0);
    EXPECT_TRUE(boom1.identity.broadcast);
    EXPECT_EQ(boom1.length, 2);
    EXPECT_EQ(boom1.data[0], 1);
    EXPECT_EQ(boom1.data[1], canPriority(0, 0));
    EXPECT_NE(boom1.data[1], 0);
    EXPECT_EQ(SystemStarterProcess::startCommand(0, 11).data[1], canPriority(0, 11));
    EXPECT_EQ(SystemStarterProcess::startCommand(1, SystemStarterProcess::kAllUnits).data[1], 0);
}

TEST(SystemStarterMonitorTest, ActualDateAndTimeItemValues) {
    CalendarTime time;
    time.year = 2026;
    time.month = 3;
    time.day = 7;
    time.hour = 9;
    time.minute = 5;
    time.second = 59;
    EXPECT_EQ(SystemStarterProcess::actualDateValue(time), 20260307);
    EXPECT_EQ(SystemStarterProcess::actualTimeValue(time), 905);
}

TEST(StartUpWaitTest, AWaitWithoutLimitTellsWhatItWaitsFor) {
    g_lines.clear();
    startup::setLineSink(&catchLine);
    startup::setReminderInterval(100);
    int polls = 0;
    startup::waitFor(
        "the test flag", [&polls] { return ++polls > 30; }, 10);
    startup::setReminderInterval(0);
    startup::setLineSink(nullptr);
    EXPECT_TRUE(printed("Still waiting for the test flag"));
}

TEST(NodeStateTest, HeartbeatBytesAndReachedStates) {
    BaseModuleInfo module{BaseModuleInfo::kKindApp, 0};
    EXPECT_EQ(nodestate::heartbeatByte(0), 127);
    EXPECT_EQ(nodestate::heartbeatByte(4), 'D');
    EXPECT_EQ(nodestate::heartbeatByte(11), 5);
    nodestate::resetForTest();
    nodestate::report(10, 'F');
    EXPECT_TRUE(nodestate::hasReached(10, 5));
    EXPECT_TRUE(nodestate::hasReached(10, 6));
    EXPECT_FALSE(nodestate::hasReached(10, 7));
    nodestate::report(10, 5);
    EXPECT_TRUE(nodestate::hasReached(10, 7));
    nodestate::report(11, 127);
    EXPECT_FALSE(nodestate::hasReached(11, 1));
    EXPECT_FALSE(nodestate::hasReached(12, 1));
    // The own unit answers from its own state.
    resetStartUpForTest();
    setStartUpState(4);
    EXPECT_EQ(nodestate::stateOf(0), 'D');
    resetStartUpForTest();
}

// ---- the start-up run and its exception guard ----

namespace {

class LinePrinter : public IScreenPrinter {
public:
    void printLine(const char* text) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
};

// Runs the framework's order of steps with nothing behind them, recording the order.
class RecordingInit : public BaseInitBase {
public:
    explicit RecordingInit(char** argv, std::int32_t moduleKind = 0) : BaseInitBase(moduleKind, 2, argv) {}
    void startRuntime(const std::uint32_t*, const std::uint32_t*) override { steps.push_back(0); }
    void appPreInit() override { steps.push_back(2); }
    void startSystem(std::int32_t, bool, std::int32_t) override { steps.push_back(3); }
    void registerTables() override {
        steps.push_back(5);
        if (throwStandard) {
            throw std::runtime_error("tables are broken");
        }
        if (throwOther) {
            throw 42;
        }
    }
    void startDataBase() override { steps.push_back(7); }
    void createDisplayStartData() override {
        BaseInitBase::createDisplayStartData();
        steps.push_back(9);
    }
    void mainStart(BAS_DispStartData* data) override {
        startData = data;
        steps.push_back(11);
    }
    void createAppProcesses() override { steps.push_back(13); }
    void preStart(const ProcessIdent& sender) override {
        reportSender = sender;
        steps.push_back(15);
    }
    int idleForever() override {
        steps.push_back(17);
        return 0;
    }
    void setReportSender(ProcessIdent* ident) { m_pReportSender = ident; }

    std::vector<int> steps;
    bool throwStandard = false;
    bool throwOther = false;
    BAS_DispStartData* startData = nullptr;
    ProcessIdent reportSender;
};

char g_program[] = "kestrum";
char g_module[] = "1";
char* g_argv[] = {g_program, g_module, nullptr};

} // namespace

TEST(StartUpRunTest, StepsRunInTheirFixedOrder) {
    {
        RecordingInit init(g_argv);
        EXPECT_EQ(init.run(), 0);
        EXPECT_EQ(init.steps, (std::vector<int>{0, 2, 3, 5, 7, 9, 11, 13, 15, 17}));
        ASSERT_NE(init.startData, nullptr);
        ZEBString name;
        init.startData->copyName(name);
        EXPECT_STREQ(name.text(), "_KVT_");
        EXPECT_EQ(init.startData->m_developerLogChannels, 1);
        // Without a report sender, step 15 gets the own node's ident of no process.
        EXPECT_EQ(init.reportSender, ProcessIdent(-2, 0, 1));
    }
    RecordingInit other(g_argv);
    ProcessIdent sender(-30, 0, 1);
    other.setReportSender(&sender);
    other.run();
    EXPECT_EQ(other.reportSender, sender);
}

// A display's start-up object makes a display node: module number 1 is hardware unit 11,
// and its idents carry the node number 1, not the unit.
TEST(StartUpRunTest, ADisplayKindObjectStartsADisplayNode) {
    RecordingInit display(g_argv, 1);
    EXPECT_EQ(ownModuleKind(), 1);
    EXPECT_EQ(ownHwUnitNo(), 11);
    display.run();
    EXPECT_EQ(display.reportSender, ProcessIdent(-2, 0, 1));
    EXPECT_EQ(defaultReportDestination(), ProcessIdent(-3, 0, 1));
}

TEST(StartUpRunTest, AnEscapingExceptionIsPrintedAndPassedOn) {
    LinePrinter printer;
    GlobalScreenPrinter::install(&printer);
    RecordingInit init(g_argv);
    init.throwStandard = true;
    EXPECT_THROW(init.run(), std::runtime_error);
    EXPECT_EQ(printer.lines,
              (std::vector<std::string>{"Uncaught exception in main thread:", "tables are broken"}));
    EXPECT_EQ(init.steps, (std::vector<int>{0, 2, 3, 5}));
    GlobalScreenPrinter::install(nullptr);
}

TEST(StartUpRunTest, AnUnknownExceptionIsNamedSo) {
    LinePrinter printer;
    GlobalScreenPrinter::install(&printer);
    RecordingInit other(g_argv);
    other.throwOther = true;
    EXPECT_THROW(other.run(), int);
    EXPECT_EQ(printer.lines, (std::vector<std::string>{"Unknown exception in main thread"}));
    GlobalScreenPrinter::install(nullptr);
}

TEST(StartUpRunDeathTest, AnEscapingExceptionEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            RecordingInit init(g_argv);
            init.throwStandard = true;
            // As in a program's main: nothing catches what leaves run.
            [&init]() noexcept { init.run(); }();
            std::exit(0);
        },
        [](int status) { return !(WIFEXITED(status) && WEXITSTATUS(status) == 0); }, "");
}
