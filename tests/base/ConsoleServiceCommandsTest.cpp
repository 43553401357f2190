// The console commands that hand their work to other services of the node: the CAN log dump
// request, the assert-log save mail, the NV-RAM allocation summary and the operator-panel
// outputs, with and without the service there to take them.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <tuple>
#include <string>
#include <vector>

#include "Base/Base/Source/BaseModuleInfo.h"
#include "Base/Base/Source/EventMap.h"
#include "Base/Base/Source/EventReport.h"
#include "Base/Base/Source/ModuleInfo.h"
#include "Base/Base/Source/SystemConfiguration.h"
#include "Base/Base/Source/assertlog/AssertLogSaveMail.h"
#include "Base/Hw/Posix/Mailbox.h"
#include "Base/ZEBGeneral/Source/BaseProcessTable.h"
#include "Base/ZEBGeneral/Source/Can/CanLogDumpEvent.h"
#include "Base/ZEBGeneral/Source/IDisk.h"
#include "Base/ZEBGeneral/Source/MailServer.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"
#include "Base/ZEBGeneral/Source/event/SystemEventRegistry.h"
#include "Base/ZEBGeneral/Source/memory/NvRam.h"
#include "tests/base/ConsoleNodeFixture.h"
#include "tests/zeb_general/EventRegistryFakes.h"

using zeb::test::ConsoleNode;

namespace {

class ConsoleServiceCommandsTest : public ConsoleNode {};

constexpr const char* kSetLedUsage =
    "setled setType keyId allocHwUnit\nsetType: 0=off, 1=flash low, 2=flash medium, 3=flash high, 4=on\n";

} // namespace

TEST_F(ConsoleServiceCommandsTest, WithoutTheirServicesTheCommandsSaySoAndAnswerTheLine) {
    const struct {
        const char* line;
        const char* output;
    } cases[] = {
        // No event registry yet: nobody could take the dump request.
        {"dumpcanlog", "CAN log dump not available\n"},
        // No assert log process on this node.
        {"saveassert", "Assert log not available\n"},
        // The panel layer is not there: no LED and no text reaches a panel.
        {"setled 0 1 20", "Key/LED driver not available\n"},
        {"setled 4 1 20", "Key/LED driver not available\n"},
        {"setled 5 1 20", kSetLedUsage},
        {"setled -1 1 20", kSetLedUsage},
        {"settext 1 2 3 20 hello", "SetText ERROR\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        m_out.clear();
        EXPECT_TRUE(ConsoleCommander::executeCommand(c.line, false));
        EXPECT_EQ(m_out.text(), c.output);
    }
}

TEST_F(ConsoleServiceCommandsTest, DumpCanLogPublishesOneRequestAndPrintsNothing) {
    auto factory = std::make_shared<registryfakes::FakeRegistryFactory>();
    zeb::events::SystemEventRegistry::initialize(factory);
    EXPECT_EQ(run("dumpcanlog"), "");
    registryfakes::FakeRegistry* registry = factory->created.load();
    ASSERT_NE(registry, nullptr);
    ASSERT_TRUE(registry->own.waitForCount(1));
    const auto events = registry->own.events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(dynamic_cast<const zeb::can::CanLogDumpEvent*>(events[0].get()), nullptr);
    zeb::events::SystemEventRegistry::resetForTest();
}

TEST_F(ConsoleServiceCommandsTest, CanLogDumpEventIsAnEventThatClonesItself) {
    const zeb::events::EventPtr dump(new zeb::can::CanLogDumpEvent());
    EXPECT_EQ(dump->inheritanceDistance(zeb::util::TypeInfo(typeid(zeb::can::CanLogDumpEvent))), 0);
    EXPECT_EQ(dump->inheritanceDistance(zeb::util::TypeInfo(typeid(zeb::events::Event))), 1);
    EXPECT_TRUE(dump->implementsSingleInheritance());
    const zeb::events::EventPtr copy = dump->clone();
    ASSERT_NE(copy.get(), dump.get());
    EXPECT_NE(dynamic_cast<const zeb::can::CanLogDumpEvent*>(copy.get()), nullptr);
}

TEST_F(ConsoleServiceCommandsTest, SaveAssertMailsTheAssertLogOfTheOwnNodeAndDoesNotWait) {
    registerBaseProcessIds();
    const std::int32_t assertLog = ProcessMap::instance()->processIdOf(-1012, ownModuleKind());
    ASSERT_NE(assertLog, ProcessIdent::kNoProcess);
    OSH_Mailbox box;
    oshCreateMailbox(box, ZEBMail::mailSize(), 4, nullptr);
    MailServer::instance()->registerMailBox(ProcessIdent(assertLog, 0, ownHwUnitNo()), box);

    EXPECT_EQ(run("saveassert"), "");
    ZEBMail mail;
    ASSERT_TRUE(oshReceiveMailTimeout(box, mail.image(), 5000));
    EXPECT_EQ(mail.getMsgId(), zeb::assertlog::AssertLogSaveMail::kMessageId);
    zeb::assertlog::AssertLogSaveMail save;
    save.fromMail(mail);
    EXPECT_EQ(save.file().medium(), FT_RAM);
    // The name goes upper-cased.
    EXPECT_STREQ(save.file().name().text(), "ASSERT.LOG");
    EXPECT_EQ(save.item()->itemId(), -1);
    MailServer::instance()->resetForTest();
}

TEST_F(ConsoleServiceCommandsTest, CanToFileOnClearsTheDiskTransferFlagFirst) {
    IDisk::setTransferFlag(true);
    EXPECT_EQ(run("cantofileon"), "");
    EXPECT_FALSE(IDisk::transferFlag());
    IDisk::setTransferFlag(true);
    EXPECT_EQ(run("cantofileoff"), "");
    EXPECT_TRUE(IDisk::transferFlag());
    IDisk::setTransferFlag(false);
}

TEST(AssertLogSaveMailTest, BodyIsTheFileThenItemIdIndexAndUnit) {
    zeb::assertlog::AssertLogSaveMail save;
    save.setFile(ZEBFileInfo(FT_DISK, DP_SLOT1, ZEBString("logs\\a.log"), FF_ST, false));
    save.item()->set(-4242, 7, 3);
    ZEBMail mail;
    save.toMail(mail);

    // Read back field by field: the index comes before the unit.
    mail.resetPosition();
    ZEBFileInfo file;
    file.fromMail(mail);
    EXPECT_STREQ(file.name().text(), "logs\\a.log");
    EXPECT_EQ(file.diskPath(), DP_SLOT1);
    EXPECT_EQ(mail.readInt32(), -4242);
    EXPECT_EQ(mail.readInt32(), 3);
    EXPECT_EQ(mail.readInt32(), 7);

    zeb::assertlog::AssertLogSaveMail copy;
    copy.fromMail(mail);
    EXPECT_EQ(copy.item()->itemId(), -4242);
    EXPECT_EQ(copy.item()->index(), 3);
    EXPECT_EQ(copy.item()->unit(), 7);
    EXPECT_EQ(copy.file().diskPath(), DP_SLOT1);
}

// The summary counts from each allocation's start to the end of the used area, across banks.
TEST(NvRamAllocationSummaryTest, DistancesToTheEndOfTheUsedAreaWrappedAtTheWidth) {
    {
        zeb::memory::BufferMemoryDevice device(4, 4096, nullptr);
        NvRam nvRam(&device);
        std::vector<std::string> lines;
        nvRam.allocationSummary(lines, 75);
        EXPECT_EQ(lines, std::vector<std::string>{"NvInfo:"});
        ASSERT_GE(nvRam.allocate(4, 25, nullptr), 0);
        ASSERT_GE(nvRam.allocate(2, 10, nullptr), 0);
        ASSERT_GE(nvRam.allocate(4, 1, nullptr), 0);
        lines.clear();
        nvRam.allocationSummary(lines, 75);
        EXPECT_EQ(lines, std::vector<std::string>{"NvInfo:(124)(24)(4)"});
    }
    {
        // The second item does not fit behind the first and starts the next bank.
        zeb::memory::BufferMemoryDevice device(4, 256, nullptr);
        NvRam nvRam(&device);
        ASSERT_GE(nvRam.allocate(1, 200, nullptr), 0);
        ASSERT_GE(nvRam.allocate(1, 100, nullptr), 0);
        std::vector<std::string> lines;
        nvRam.allocationSummary(lines, 75);
        EXPECT_EQ(lines, std::vector<std::string>{"NvInfo:(340)(100)"});
    }
    {
        zeb::memory::BufferMemoryDevice device(4, 65536, nullptr);
        NvRam nvRam(&device);
        for (int i = 0; i < 21; ++i) {
            ASSERT_GE(nvRam.allocate(1000, 1, nullptr), 0);
        }
        std::vector<std::string> lines;
        nvRam.allocationSummary(lines, 75);
        // Nine groups of seven characters take the first line past 65 characters.
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0], "NvInfo:(21000)(20000)(19000)(18000)(17000)(16000)(15000)(14000)(13000)");
        EXPECT_EQ(lines[1], "(12000)(11000)(10000)(9000)(8000)(7000)(6000)(5000)(4000)(3000)(2000)");
        EXPECT_EQ(lines[2], "(1000)");
    }
}

namespace {

struct ReportSent {
    std::int32_t processId;
    std::int32_t node;
    std::int32_t eventId;
    bool active;
};

std::mutex g_reportMutex;
std::vector<ReportSent> g_reports;

void catchReport(const ProcessIdent& receiver, ZEBMail& mail) {
    mail.resetPosition();
    const std::int32_t eventId = mail.readInt32();
    const bool active = mail.readUInt8() != 0;
    std::lock_guard<std::mutex> lock(g_reportMutex);
    g_reports.push_back({receiver.processId(), receiver.hardwareUnit(), eventId, active});
}

// A console on the second application node (node 1), whose shown events must reach the
// displays like any report of the node itself.
class ConsoleEventCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetReportingForTest();
        g_reports.clear();
        setReportMailSender(&catchReport);
        for (std::int32_t id : {-99966, -99965, -5101}) {
            zeb::eventreport::EventMapItem item;
            item.eventId = id;
            item.shown = true;
            zeb::eventreport::EventMap::instance().define(item);
        }
        m_system.restoreDefaults();
        m_system.applyLine("DISP_1 1 1");
        ConsoleCommander::resetForTest();
        setConsoleOutput(&m_out);
        m_console = std::make_unique<BaseConsoleCommander>();
        startReporting(ProcessIdent(-2, 0, 1));
    }
    void TearDown() override {
        setConsoleOutput(nullptr);
        ConsoleCommander::resetForTest();
        m_console.reset();
        setReportMailSender(nullptr);
        resetReportingForTest();
        m_system.restoreDefaults();
    }

    BaseModuleInfo m_module{BaseModuleInfo::kKindApp, 1};
    SystemConfiguration& m_system = SystemConfiguration::instance();
    StringConsoleOutput m_out;
    std::unique_ptr<BaseConsoleCommander> m_console;
};

} // namespace

TEST_F(ConsoleEventCommandsTest, CanLogSwitchesAndTestEventsAreReportedAsTheNodesOwn) {
    const struct {
        const char* line;
        std::int32_t eventId;
        bool active;
    } cases[] = {
        {"ccanlogon", -99966, true},
        {"cc-", -99966, false},
        {"LC+", -99965, true},
        {"lcanlogoff", -99965, false},
        {"reportevent -5101", -5101, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        g_reports.clear();
        EXPECT_TRUE(ConsoleCommander::executeCommand(c.line, false));
        EXPECT_EQ(m_out.text(), "");
        std::vector<std::tuple<std::int32_t, std::int32_t>> receivers;
        for (const ReportSent& sent : g_reports) {
            EXPECT_EQ(sent.eventId, c.eventId);
            EXPECT_EQ(sent.active, c.active);
            receivers.emplace_back(sent.processId, sent.node);
        }
        // The event log, then the display's GUI; never a process -3 of another node.
        EXPECT_EQ(receivers, (std::vector<std::tuple<std::int32_t, std::int32_t>>{{-13, 0}, {-4, 0}}));
    }
}

// A display's processes are addressed by its node number (0), not by its unit (10): the save
// request must reach the assert log there too.
TEST(ConsoleDisplayNodeTest, SaveAssertReachesTheAssertLogOfADisplay) {
    BaseModuleInfo display(BaseModuleInfo::kKindDisp, 10);
    ASSERT_NE(ownHwUnitNo(), ownModuleInstance());
    registerBaseProcessIds();
    const std::int32_t assertLog = ProcessMap::instance()->processIdOf(-1012, ownModuleKind());
    ASSERT_NE(assertLog, ProcessIdent::kNoProcess);
    OSH_Mailbox box;
    oshCreateMailbox(box, ZEBMail::mailSize(), 4, nullptr);
    // As the process registers itself: on the own node.
    MailServer::instance()->registerMailBox(ProcessIdent(assertLog, 0), box);

    StringConsoleOutput out;
    ConsoleCommander::resetForTest();
    setConsoleOutput(&out);
    {
        BaseConsoleCommander console;
        EXPECT_TRUE(ConsoleCommander::executeCommand("saveassert", false));
    }
    setConsoleOutput(nullptr);
    ConsoleCommander::resetForTest();
    EXPECT_EQ(out.text(), "");
    ZEBMail mail;
    ASSERT_TRUE(oshReceiveMailTimeout(box, mail.image(), 5000));
    EXPECT_EQ(mail.getMsgId(), zeb::assertlog::AssertLogSaveMail::kMessageId);
    MailServer::instance()->resetForTest();
}
