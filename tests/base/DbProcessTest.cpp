#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Base/Base/Source/BaseMails.h"
#include "Base/Base/Source/DataBase.h"
#include "Base/Base/Source/DbMails.h"
#include "Base/Base/Source/DbParamOrder.h"
#include "Base/Base/Source/DbProcess.h"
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
#include "tests/zeb_general/CanNodeSupport.h"

// The database service between two nodes: this test process is the application node (unit
// 0), a second copy of the test program, started with "1 -cannet 1", is the display node
// (unit 1). The display takes commands on its standard input and reports on its standard
// output what its database tells it.

namespace {

using namespace std::chrono_literals;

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

std::mutex g_sayMutex;
void say(const std::string& text) {
    std::lock_guard<std::mutex> lock(g_sayMutex);
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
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
    db.addStatusReceiver(catcher);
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

    // Subscribing sends the current value, then every change.
    display.command("SUB");
    ASSERT_TRUE(display.waitFor("SUBSCRIBED")) << display.seen();
    EXPECT_TRUE(display.waitFor("VALUE -990001 0 7")) << display.seen();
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
