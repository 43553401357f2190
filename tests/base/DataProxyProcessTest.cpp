#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "Base/Base/Source/BaseModuleInfo.h"
#include "Base/Base/Source/Configuration.h"
#include "Base/Base/Source/DataProxyProcess.h"
#include "Base/Base/Source/NodeState.h"
#include "Base/Base/Source/SystemConfiguration.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"
#include "tests/support/AssertReportRecorder.h"
#include "tests/support/OsShellForTests.h"

namespace {

// A data proxy that counts what the ring does with its orders.
class CountingProxy : public DataProxyBase {
public:
    explicit CountingProxy(std::int32_t id) : DataProxyBase(id) {}
    void prepareOrder(DataProxyOrder& order, const ProcessIdent&) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        prepared.push_back(order.data[0]);
    }
    void completeOrder(DataProxyOrder& order) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        completed.push_back(order.data[0]);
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
    order.data[0] = mark;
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
