#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "Base/Base/Source/BaseModuleInfo.h"
#include "Base/Base/Source/Configuration.h"
#include "Base/Base/Source/DataProxyProcess.h"
#include "Base/Base/Source/NodeState.h"
#include "Base/Base/Source/SystemConfiguration.h"
#include "Base/ZEBBasic/Source/GlobalModuleInfo.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"
#include "tests/support/AssertReportRecorder.h"
#include "tests/support/ChildNode.h"
#include "tests/support/OsShellForTests.h"
#include "tests/zeb_general/CanNodeSupport.h"

namespace {

// A data proxy that counts what the ring does with its orders.
class CountingProxy : public DataProxyBase {
public:
    explicit CountingProxy(std::int32_t id) : DataProxyBase(id) {}
    void prepareOrder(DataProxyOrder& order, const ProcessIdent&) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        prepared.push_back(order.payload[0]);
    }
    void completeOrder(DataProxyOrder& order) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        completed.push_back(order.payload[0]);
        m_changed.notify_all();
    }
    bool waitCompleted(std::size_t count, std::chrono::milliseconds limit) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, limit, [&] { return completed.size() >= count; });
    }
    std::vector<int> prepared;
    std::vector<int> completed;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

DataProxyOrder orderFor(std::int32_t proxy, std::uint8_t mark) {
    DataProxyOrder order;
    order.proxyId = proxy;
    order.setPayload(&mark, 1);
    return order;
}

class DataProxyProcessTest : public zeb::test::OsShellReady, public ::testing::Test {
protected:
    void SetUp() override {
        resetStartUpForTest();
        dataproxy::resetForTest();
        nodestate::install();
    }
    zeb::test::AssertReportRecorder m_asserts;
    BaseModuleInfo m_module{BaseModuleInfo::kKindApp, 0};
};

} // namespace

// The ring mail with an order is lost: the master's new generation carries the same order
// round again, and it is completed when it comes back.
TEST_F(DataProxyProcessTest, TheOrderOfALostMailGoesRoundAgain) {
    SystemConfiguration& system = SystemConfiguration::instance();
    system.restoreDefaults();
    system.applyLine("BOOM_1 1 1");
    system.applyLine("DISP_1 1 1");
    nodestate::report(10, 'F');
    CountingProxy proxy(78);
    DataProxyProcess& process = *new DataProxyProcess();
    ASSERT_TRUE(process.isMaster());
    ASSERT_FALSE(process.isSingleNode());
    ASSERT_EQ(process.ring().size(), 2u);

    dataproxy::pushOrder(orderFor(78, 5));
    process.sendNext(false);
    ASSERT_TRUE(process.orderInFlight().has_value());
    EXPECT_EQ(process.generation(), 0);

    process.ringTimedOut();
    EXPECT_EQ(process.generation(), 1);
    EXPECT_EQ(proxy.prepared, (std::vector<int>{5, 5}));
    ASSERT_TRUE(process.orderInFlight().has_value());

    // A late mail of the old generation completes nothing new in the ring's bookkeeping.
    DataProxyMail back;
    back.kind = DataProxyMail::kOrder;
    back.origin = 0;
    back.order = orderFor(78, 5);
    ZEBMail old(-49, 0);
    back.toMail(old);
    process.handleMail(old);
    EXPECT_TRUE(process.orderInFlight().has_value());

    ZEBMail current(-49, 1);
    back.toMail(current);
    process.handleMail(current);
    EXPECT_FALSE(process.orderInFlight().has_value());
    EXPECT_EQ(proxy.completed, (std::vector<int>{5, 5}));
}

// (Its process keeps running: it comes last.)
// Boom 1 alone: the ring is the node itself; the master skips the handshake wait, reaches its
// running state and handles orders locally.
TEST_F(DataProxyProcessTest, ASingleNodeRingRunsItsOrdersLocally) {
    SystemConfiguration& system = SystemConfiguration::instance();
    system.restoreDefaults();
    system.applyLine("BOOM_1 1 1");
    system.applyLine("DISP_1 0 0");
    CountingProxy proxy(77);
    auto* process = new DataProxyProcess();
    ASSERT_TRUE(process->isMaster());
    ASSERT_TRUE(process->isSingleNode());
    zeb::test::startCreatedThreads();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!DataProxyProcess::isReady() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(DataProxyProcess::isReady());
    EXPECT_EQ(startUpState(), 5);
    dataproxy::pushOrder(orderFor(77, 1));
    dataproxy::pushOrder(orderFor(77, 2));
    ASSERT_TRUE(proxy.waitCompleted(2, std::chrono::seconds(5)));
    EXPECT_EQ(proxy.completed, (std::vector<int>{1, 2}));
}

// Header texts between two nodes: this test process is boom 1 (unit 0, the ring master), a
// second copy of the test program is boom 2 (unit 1). Heartbeats are not sent in these
// tests: each side records the other's start-up state as its heartbeat would.
namespace {

using zeb::test::say;

void configureTwoBooms() {
    SystemConfiguration& system = SystemConfiguration::instance();
    system.restoreDefaults();
    system.applyLine("BOOM_1 1 1");
    system.applyLine("BOOM_2 1 1");
    system.applyLine("DISP_1 0 0");
    nodestate::install();
}

bool waitReady() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!DataProxyProcess::isReady() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return DataProxyProcess::isReady();
}

} // namespace

// Boom 2's program. Skipped unless started by the two-node test.
TEST(DataProxyRingNode, Run) {
    if (std::getenv("ZEB_DPX_CHILD") == nullptr) {
        GTEST_SKIP() << "runs only as the second node of the two-node ring test";
    }
    alarm(90);
    cantest::startNode(1, std::getenv("ZEB_DPX_NET"));
    configureTwoBooms();
    nodestate::report(0, nodestate::heartbeatByte(6));
    new DataProxyProcess(); // runs until the program ends
    zeb::test::startCreatedThreads();
    say(waitReady() ? "READY" : "NOT READY");
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.rfind("SET ", 0) == 0 && line.size() > 6) {
            dataProxySetText(line[4] - '0', ZEBString(line.substr(6)));
            say("SET");
        } else if (line.rfind("GET ", 0) == 0 && line.size() > 4) {
            ZEBString text;
            say("TEXT " + dataProxyGetText(line[4] - '0', text).toStdString());
        } else if (line == "EXIT") {
            break;
        }
    }
    std::fflush(stdout);
    std::_Exit(0);
}

// A header text set on one node is read on the other, both ways.
TEST(DataProxyRingTest, HeaderTextsGoRoundToTheOtherNode) {
    if (zeb::GlobalModuleInfo::instance().isInstalled() || DataProxyProcess::isReady()) {
        GTEST_SKIP() << "needs a test program of its own (CTest runs each test so)";
    }
    const std::string net = cantest::netNameFor(getpid());
    cantest::startNode(0, net);
    configureTwoBooms();
    // A lost mail would be noticed after two proxies' time-outs.
    DataProxyProcess::setRingTimeout(2000);
    auto* process = new DataProxyProcess(); // runs until the program ends
    ASSERT_TRUE(process->isMaster());
    ASSERT_EQ(process->ring().size(), 2u);

    zeb::test::ChildNode boom2({"ZEB_DPX_CHILD=1", "ZEB_DPX_NET=" + net}, "DataProxyRingNode.Run",
                               zeb::test::ChildNode::Match::WholeLine);
    ASSERT_TRUE(boom2.started());
    zeb::test::startCreatedThreads();
    ASSERT_TRUE(boom2.waitFor("READY")) << boom2.seen();
    // Boom 2 listens now: its "heartbeat" lets the master start the ring.
    nodestate::report(1, nodestate::heartbeatByte(6));
    ASSERT_TRUE(waitReady());

    dataProxySetText(2, ZEBString("Set on boom 1"));
    bool arrived = false;
    for (int attempt = 0; attempt < 40 && !arrived; ++attempt) {
        boom2.command("GET 2");
        arrived = boom2.waitFor("TEXT Set on boom 1", std::chrono::milliseconds(250));
    }
    EXPECT_TRUE(arrived) << boom2.seen();

    boom2.command("SET 5 Set on boom 2");
    ASSERT_TRUE(boom2.waitFor("SET")) << boom2.seen();
    EXPECT_TRUE(cantest::eventually([] {
        ZEBString text;
        return dataProxyGetText(5, text).toStdString() == "Set on boom 2";
    })) << boom2.seen();
    ZEBString other;
    EXPECT_EQ(dataProxyGetText(2, other).toStdString(), "Set on boom 1");

    boom2.command("EXIT");
    EXPECT_EQ(boom2.finish(), 0);
    if (::testing::Test::HasFailure()) {
        std::fprintf(stderr, "Console of this node:\n%s\n", cantest::Console::instance().text().c_str());
    }
}
