#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "Base/Base/Source/BaseMails.h"
#include "Base/Base/Source/BaseModuleInfo.h"
#include "Base/ZEBGeneral/Source/BaseProcessTable.h"
#include "Base/Base/Source/DataBase.h"
#include "Base/Base/Source/DbMails.h"
#include "Base/Base/Source/DbParamOrder.h"
#include "Base/Base/Source/DbProcess.h"
#include "Base/Base/Source/console/BaseConsoleCommander.h"
#include "Base/Base/Source/console/ConsoleOutput.h"
#include "Base/Hw/Posix/Mailbox.h"
#include "Base/Hw/Posix/PcCommandLine.h"
#include "Base/ZEBGeneral/Source/IZEBDataBase.h"
#include "Base/ZEBGeneral/Source/LoadSaveMail.h"
#include "Base/ZEBBasic/Source/GlobalModuleInfo.h"
#include "Base/ZEBGeneral/Source/MailServer.h"
#include "Base/ZEBGeneral/Source/ProcessMap.h"
#include "Base/ZEBGeneral/Source/ZEBDiskFile.h"
#include "Base/ZEBGeneral/Source/memory/Ram.h"
#include "tests/support/AssertReportRecorder.h"
#include "tests/support/ChildNode.h"
#include "tests/support/OsShellForTests.h"
#include "tests/zeb_general/CanNodeSupport.h"

// The database service between two nodes: this test process is the application node (unit
// 0), a second copy of the test program, started with "1 -cannet 1", is the display node
// (unit 1). The display takes commands on its standard input and reports on its standard
// output what its database tells it.

namespace {

using namespace std::chrono_literals;
using zeb::test::say;

constexpr std::int32_t kItem = -990001;    // long, 0..100, default 5, one per application unit
constexpr std::int32_t kPersist = -990002; // long, persistent, for the image
constexpr std::int32_t kDisplayItem = -990003;
constexpr std::int32_t kDisplayCatcherId = 502;

// Modules 0..3; module 1 is the display (kind 1), the others application nodes.
class DbNodeInfo : public cantest::TestModuleInfo {
public:
    std::int32_t nodeKind() const override { return node == 1 ? 1 : 0; }
    std::int32_t nodeKindOfModule(std::int32_t module) const override { return module == 1 ? 1 : 0; }
    std::int32_t ownDatabaseUnit() const override { return 0; }
};

DataBaseTable& table() {
    static DataBaseTable* t = [] {
        auto* made = new DataBaseTable();
        made->add(DataBaseTableItem(kItem, "TEST_ITEM", DBT_LONG, 1, 0, 1, 0, 5, 100));
        made->add(DataBaseTableItem(kPersist, "TEST_PERSIST", DBT_LONG, 0, 0, 2, -50, 1, 50));
        made->add(DataBaseTableItem(kDisplayItem, "TEST_DISPLAY", DBT_LONG, 1, 1, 1, 0, 0, 10));
        return made;
    }();
    return *t;
}

DbNodeInfo& nodeInfo(std::int32_t node, const std::string& net) {
    static DbNodeInfo* info = [&] {
        auto* i = new DbNodeInfo();
        i->node = node;
        i->net = net;
        return i;
    }();
    return *info;
}

} // namespace

// The display node's program. Skipped unless started by the two-node test.
TEST(DbDisplayNode, Run) {
    if (std::getenv("ZEB_DB_CHILD") == nullptr) {
        GTEST_SKIP() << "runs only as the display node of the two-node database test";
    }
    alarm(90);
    const std::string net = std::getenv("ZEB_DB_NET");
    cantest::startNode(1, net);
    // From here on this node is a display (module kind 1): its processes are those of kind 1.
    DbNodeInfo& info = nodeInfo(1, net);
    zeb::GlobalModuleInfo::instance().uninstall(&zeb::GlobalModuleInfo::instance().moduleInfo());
    zeb::GlobalModuleInfo::instance().install(&info);
    cantest::MailCatcher* catcherProcess = nullptr;
    const ProcessIdent catcher(kDisplayCatcherId, 0, 1);
    ProcessMap::instance()->add(ProcessMapEntry(kDisplayCatcherId, 1, "DbCatcher_D"));
    catcherProcess = new cantest::MailCatcher(kDisplayCatcherId, "DbCatcher_D");
    // The process thread runs until the program ends: its objects are never destroyed.
    DataBase& db = *new DataBase(&table(), new Ram(), &info);
    DbProcess& process = *new DbProcess(db, &info);
    process.setPeers({{0, 0}});
    IZEBDataBase(&db.router(), &table(), &info).addStatusReceiver(catcher);
    // The console's database commands work on the installed database and the node's table.
    for (int i = 0; i < table().size(); ++i) {
        DataBaseTable::instance().add(table().row(i));
    }
    db.install();
    auto* consoleText = new StringConsoleOutput(120);
    setConsoleOutput(consoleText);
    new BaseConsoleCommander();
    zeb::test::startCreatedThreads();

    std::thread reporter([&] {
        for (;;) {
            ZEBMail mail;
            if (!catcherProcess->next(mail, 60s)) {
                continue;
            }
            if (mail.getMsgId() == DbStatusMail::kMessageId) {
                DbStatusMail status;
                status.fromMail(mail);
                say("STATUS " + std::to_string(status.status()) + " " + std::to_string(status.node()));
            } else if (mail.getMsgId() == DbParamOrder::kMessageId) {
                DbParamOrder order;
                order.fromMail(mail);
                const DataBaseIdent ident = order.getIdent();
                say("VALUE " + std::to_string(ident.itemId()) + " " + std::to_string(ident.unit()) + " " +
                    std::to_string(order.getLongValue()));
            }
        }
    });
    reporter.detach();
    say("READY");

    IZEBDataBase handle(&db.router(), &table(), &info);
    const DataBaseIdent item(kItem, 0, 0);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line == "SUB") {
            say(handle.subscribe(item, catcher, false, true) ? "SUBSCRIBED" : "SUBSCRIBE FAILED");
        } else if (line.rfind("WRITE ", 0) == 0) {
            say(handle.setLong(item, std::stoi(line.substr(6))) ? "WROTE" : "WRITE FAILED");
        } else if (line == "READ") {
            bool ok = false;
            const std::int32_t v = handle.getLong(item, ok);
            say("READ " + std::to_string(ok ? v : -1));
        } else if (line == "GETDB") {
            // The application's item read on this node's console, by unit.
            consoleText->clear();
            ConsoleCommander::executeCommand("getDbValue TEST_ITEM 0 0", false);
            std::string text = consoleText->text();
            if (!text.empty() && text.back() == '\n') {
                text.pop_back();
            }
            say("CONSOLE " + text);
        } else if (line == "EXIT") {
            break;
        }
    }
    std::fflush(stdout);
    std::_Exit(0);
}

TEST(DbProcessTest, DisplayMirrorsAnApplicationItemOverTheBus) {
    if (DataBase::instance() != nullptr) {
        GTEST_SKIP() << "needs a test program of its own (CTest runs each test so)";
    }
    const std::string net = cantest::netNameFor(getpid());
    cantest::startNode(0, net);
    DbNodeInfo& info = nodeInfo(0, net);
    // The process thread runs until the program ends: its objects are never destroyed.
    DataBase& db = *new DataBase(&table(), new Ram(), &info);
    DbProcess& process = *new DbProcess(db, &info);
    process.setPeers({{1, 1}});
    IZEBDataBase handle(&db.router(), &table(), &info);
    const DataBaseIdent item(kItem, 0, 0);
    ASSERT_TRUE(handle.setLong(item, 7));

    // The peer node: a second copy of this program, talked to over pipes.
    zeb::test::ChildNode display({"ZEB_DB_CHILD=1", "ZEB_DB_NET=" + net}, "DbDisplayNode.Run",
                                 zeb::test::ChildNode::Match::WholeLine);
    ASSERT_TRUE(display.started());
    zeb::test::startCreatedThreads();
    ASSERT_TRUE(display.waitFor("READY")) << display.seen();
    // The display learns that the application's database is up.
    EXPECT_TRUE(display.waitFor("STATUS 1 0")) << display.seen();

    // The display's console reads the application's item by its unit: the first read waits
    // for the owner's value rather than showing the default.
    display.command("GETDB");
    EXPECT_TRUE(display.waitFor("CONSOLE Db value (TEST_ITEM) = 7   [0]")) << display.seen();

    // Subscribing sends the current value, then every change.
    // (The mirror knows the value already: it may be reported before the command's answer.)
    display.command("SUB");
    ASSERT_TRUE(display.waitFor("VALUE -990001 0 7")) << display.seen();
    ASSERT_TRUE(handle.setLong(item, 9));
    EXPECT_TRUE(display.waitFor("VALUE -990001 0 9")) << display.seen();
    display.command("READ");
    EXPECT_TRUE(display.waitFor("READ 9")) << display.seen();

    // A display write reaches the item; the owner clamps it to the limit and tells the
    // display.
    display.command("WRITE 250");
    EXPECT_TRUE(display.waitFor("WROTE")) << display.seen();
    EXPECT_TRUE(display.waitFor("VALUE -990001 0 100")) << display.seen();
    EXPECT_TRUE(cantest::eventually([&] { return handle.getLong(item) == 100; }));

    // The application stops: the display hears it.
    process.announceStop();
    EXPECT_TRUE(display.waitFor("STATUS 0 0")) << display.seen();

    display.command("EXIT");
    EXPECT_EQ(display.finish(), 0);
    if (::testing::Test::HasFailure()) {
        std::fprintf(stderr, "Console of this node:\n%s\n", cantest::Console::instance().text().c_str());
    }
}

namespace {

constexpr std::int32_t kCatcherId = 611;

ZEBMail nextMail(OSH_Mailbox box) {
    ZEBMail mail;
    if (!oshTryReceiveMail(box, mail.image())) {
        mail.setMsgId(0);
    }
    return mail;
}

// The receivers (process id, instance) and values of the item values that left for other nodes.
std::vector<std::string> valuesSent(OSH_Mailbox remote) {
    std::vector<std::string> out;
    for (ZEBMail mail = nextMail(remote); mail.getMsgId() != 0; mail = nextMail(remote)) {
        if (mail.getMsgId() == DbParamOrder::kMessageId) {
            DbParamOrder order;
            order.fromMail(mail);
            out.push_back(std::to_string(mail.getReceiver().processId()) + "/" +
                          std::to_string(mail.getReceiver().hardwareUnit()) + "=" +
                          std::to_string(order.getLongValue()));
        }
    }
    return out;
}

} // namespace

// A display and a boom share instance 0 (display 1 is hardware unit 10, boom 1 unit 0): the
// database process of boom 2 keeps them apart as two peers, by the node kind of the sender's
// process.
TEST(DbProcessTest, PeersThatShareANodeNumberAreKeptApart) {
    if (zeb::GlobalModuleInfo::instance().isInstalled() || DataBase::instance() != nullptr) {
        GTEST_SKIP() << "needs a test program of its own (CTest runs each test so)";
    }
    zeb::test::ensureOsShell();
    // Boom 2: hardware unit 1, instance 1, with the rig's module table. Nothing of this node is
    // destroyed: its process object stays registered until the program ends.
    auto* info = new BaseModuleInfo(BaseModuleInfo::kKindApp, 1);
    ASSERT_TRUE(info->isInstalled());
    registerBaseProcessIds();
    ProcessMap::instance()->add(ProcessMapEntry(kCatcherId, 0, "DbCatcher_A"));
    OSH_Mailbox catcherBox;
    oshCreateMailbox(catcherBox, ZEBMail::kMailSize, 20, "DbCatcherMbx");
    const ProcessIdent catcher(kCatcherId, 0, 1);
    MailServer::instance()->registerMailBox(catcher, catcherBox);
    // Everything for other nodes lands here instead of on the bus.
    OSH_Mailbox remote;
    oshCreateMailbox(remote, ZEBMail::kMailSize, 50, "DbRemoteMbx");
    MailServer::instance()->setRemoteMailBox(remote);

    DataBase& db = *new DataBase(&table(), new Ram(), info);
    DbProcess& process = *new DbProcess(db, info);
    IZEBDataBase handle(&db.router(), &table(), info);
    ASSERT_TRUE(handle.addStatusReceiver(catcher));
    ASSERT_TRUE(handle.addStatusReceiver(catcher)); // kept once
    EXPECT_EQ(process.hwUnitOf(ProcessIdent(-42, 0, 0)), 10);
    EXPECT_EQ(process.hwUnitOf(ProcessIdent(-44, 0, 0)), 0);
    EXPECT_EQ(process.hwUnitOf(ProcessIdent(-43, 0, 0)), 7);

    auto deliver = [&](std::int32_t processId, Message& message) {
        ZEBMail mail;
        mail.reset(processId, 0, 0); // instance 0: boom 1, display 1 or the ZEV
        message.toMail(mail);
        process.handle(mail);
    };
    auto status = [&]() -> std::string {
        ZEBMail mail = nextMail(catcherBox);
        if (mail.getMsgId() != DbStatusMail::kMessageId) {
            return "none";
        }
        DbStatusMail s;
        s.fromMail(mail);
        return std::to_string(s.status()) + " " + std::to_string(s.node());
    };

    DbStatusMail up(1, 0);
    deliver(-44, up);
    EXPECT_EQ(status(), "1 0");
    deliver(-42, up);
    EXPECT_EQ(status(), "1 10");
    EXPECT_EQ(status(), "none");
    EXPECT_TRUE(process.isPeerUp(0));
    EXPECT_TRUE(process.isPeerUp(10));
    EXPECT_FALSE(process.isPeerUp(7));

    // Both subscribe to an item of this node: each gets its values at its own address.
    const DataBaseIdent item(kItem, 1, 0);
    ASSERT_TRUE(handle.setLong(item, 7));
    (void)valuesSent(remote); // the status answers
    DbRemoteSubscribeMail subscribe;
    subscribe.itemId = kItem;
    subscribe.unit = 1;
    subscribe.sendNow = true;
    deliver(-44, subscribe);
    deliver(-42, subscribe);
    EXPECT_EQ(valuesSent(remote), (std::vector<std::string>{"-44/0=7", "-42/0=7"}));

    // The display goes: its subscription goes with it, the boom's stays.
    DbStatusMail down(0, 0);
    deliver(-42, down);
    EXPECT_EQ(status(), "0 10");
    EXPECT_TRUE(process.isPeerUp(0));
    EXPECT_FALSE(process.isPeerUp(10));
    EXPECT_TRUE(db.isModuleConnected(0));
    EXPECT_FALSE(db.isModuleConnected(10));
    ASSERT_TRUE(handle.setLong(item, 9));
    EXPECT_EQ(valuesSent(remote), (std::vector<std::string>{"-44/0=9"}));

    // Values of boom 1's items come from boom 1; the display owns none, whatever its instance.
    const DataBaseIdent mirrored(kItem, 0, 0);
    ASSERT_TRUE(handle.subscribe(mirrored, catcher, false, true));
    ZEBMail asked = nextMail(remote);
    EXPECT_EQ(asked.getMsgId(), dbmail::kRemoteSubscribe);
    EXPECT_EQ(asked.getReceiver(), ProcessIdent(-44, 0, 0));
    auto value = [&](std::int32_t processId, std::int32_t v) {
        DbParamOrder order;
        order.setOrder(mirrored, DbValue::ofLong(v).bytes(), DBT_LONG, true);
        deliver(processId, order);
    };
    value(-42, 42);
    value(-44, 43);
    ZEBMail got = nextMail(catcherBox);
    ASSERT_EQ(got.getMsgId(), DbParamOrder::kMessageId);
    DbParamOrder order;
    order.fromMail(got);
    EXPECT_EQ(order.getLongValue(), 43);
    EXPECT_EQ(nextMail(catcherBox).getMsgId(), 0);
    EXPECT_EQ(handle.getLong(mirrored), 43);
}
