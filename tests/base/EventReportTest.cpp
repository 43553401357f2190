#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

#include "Base/Base/Source/BaseModuleInfo.h"
#include "Base/Base/Source/Configuration.h"
#include "Base/Base/Source/EventMap.h"
#include "Base/Base/Source/EventReport.h"
#include "Base/Base/Source/SystemConfiguration.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"
#include "tests/support/AssertReportRecorder.h"

namespace {

struct Sent {
    std::int32_t processId;
    std::int32_t node;
    std::int32_t eventId;
    bool active;
    std::int32_t kind;
};

std::mutex g_mutex;
std::vector<Sent> g_sent;

void catchMail(const ProcessIdent& receiver, ZEBMail& mail) {
    mail.resetPosition();
    const std::int32_t eventId = mail.readInt32();
    const bool active = mail.readUInt8() != 0;
    const std::int32_t kind = mail.readInt32();
    std::lock_guard<std::mutex> lock(g_mutex);
    g_sent.push_back({receiver.processId(), receiver.hardwareUnit(), eventId, active, kind});
}

using zeb::eventreport::EventMap;
using zeb::eventreport::EventMapItem;

constexpr std::int32_t kShown = -5001;
constexpr std::int32_t kLogOnly = -5002;
constexpr std::int32_t kToHandler = -5003;

class EventReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetReportingForTest();
        g_sent.clear();
        setReportMailSender(&catchMail);
        auto define = [](std::int32_t id, bool shown, bool notLogged, bool toHandler) {
            EventMapItem item;
            item.eventId = id;
            item.shown = shown;
            item.notLogged = notLogged;
            item.toHandler = toHandler;
            EventMap::instance().define(item);
        };
        define(kShown, true, false, false);
        define(kLogOnly, false, false, false);
        define(kToHandler, false, true, true);
        m_system.restoreDefaults();
        m_system.applyLine("DISP_1 1 1");
        m_system.applyLine("DISP_3 1 1");
        m_system.applyLine("CCI_1 1 1");
    }
    void TearDown() override {
        setReportMailSender(nullptr);
        resetReportingForTest();
        m_system.restoreDefaults();
    }
    std::vector<std::tuple<std::int32_t, std::int32_t>> destinations(std::int32_t eventId) {
        std::vector<std::tuple<std::int32_t, std::int32_t>> out;
        for (const Sent& s : g_sent) {
            if (s.eventId == eventId) {
                out.emplace_back(s.processId, s.node);
            }
        }
        return out;
    }
    zeb::test::AssertReportRecorder m_asserts;
    BaseModuleInfo m_module{BaseModuleInfo::kKindApp, 1};
    SystemConfiguration& m_system = SystemConfiguration::instance();
};

} // namespace

TEST_F(EventReportTest, ReportsBeforeTheStartAreRoutedInOrderAfterIt) {
    for (int i = 0; i < 10; ++i) {
        reportEventState(i % 2 == 0 ? kShown : kLogOnly, i % 3 != 0, defaultReportDestination());
    }
    EXPECT_TRUE(g_sent.empty());
    startReporting(ProcessIdent(-2, 0, 1));
    // Log first, then displays 0 and 2 and the ZEV alarm for the shown ones.
    std::vector<std::int32_t> order;
    for (const Sent& s : g_sent) {
        if (s.processId == -13) {
            order.push_back(s.eventId);
        }
    }
    ASSERT_EQ(order.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(order[i], i % 2 == 0 ? kShown : kLogOnly) << i;
    }
    EXPECT_EQ(destinations(kShown).size(), 5u * 4u);
}

TEST_F(EventReportTest, RoutingByDefinitionAndDestination) {
    startReporting(ProcessIdent(-77, 0, 1));
    reportEvent(kShown, defaultReportDestination());
    EXPECT_EQ(destinations(kShown),
              (std::vector<std::tuple<std::int32_t, std::int32_t>>{{-13, 0}, {-4, 0}, {-4, 2}, {-47, 0}}));
    g_sent.clear();
    reportEvent(kShown, ProcessIdent(-30, 0, 1));
    EXPECT_EQ(destinations(kShown),
              (std::vector<std::tuple<std::int32_t, std::int32_t>>{{-13, 0}, {-30, 1}}));
    g_sent.clear();
    reportEvent(kLogOnly, defaultReportDestination());
    EXPECT_EQ(destinations(kLogOnly), (std::vector<std::tuple<std::int32_t, std::int32_t>>{{-13, 0}}));
    g_sent.clear();
    reportEvent(kToHandler, defaultReportDestination());
    EXPECT_EQ(destinations(kToHandler), (std::vector<std::tuple<std::int32_t, std::int32_t>>{{-77, 1}}));
}

TEST_F(EventReportTest, KindsAndReceivers) {
    startReporting(ProcessIdent(-2, 0, 1));
    addReportReceiver(ProcessIdent(34, 0, 1));
    addReportReceiver(ProcessIdent(35, 0, 4));     // node above 3: ignored
    addReportReceiver(defaultReportDestination()); // ignored
    EXPECT_EQ(m_asserts.count(), 0);
    addReportReceiver(ProcessIdent(34, 0, 1));
    EXPECT_EQ(m_asserts.count(), 1);

    reportEventStateKind(kLogOnly, true, 7, defaultReportDestination());
    reportEventRawKind(kLogOnly, 7, defaultReportDestination());
    reportEventKind(kLogOnly, 2, defaultReportDestination());
    ASSERT_EQ(g_sent.size(), 6u);
    // Receiver first, then the log, for each report.
    EXPECT_EQ(g_sent[0].processId, 34);
    EXPECT_EQ(g_sent[0].kind, -1);
    EXPECT_EQ(g_sent[2].kind, 7);
    EXPECT_EQ(g_sent[4].kind, 2);

    removeReportReceiver(ProcessIdent(34, 0, 1));
    g_sent.clear();
    reportEvent(kLogOnly, defaultReportDestination());
    EXPECT_EQ(destinations(kLogOnly), (std::vector<std::tuple<std::int32_t, std::int32_t>>{{-13, 0}}));
}

// Many threads report while the start-up starts reporting and receivers come and go: no
// report is lost or doubled (the queue and the list are shared by all of them).
TEST_F(EventReportTest, ReportsFromManyThreadsAreNeitherLostNorDoubled) {
    constexpr int kThreads = 8;
    constexpr int kEach = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < kEach; ++i) {
                reportEvent(kLogOnly, defaultReportDestination());
            }
        });
    }
    threads.emplace_back([] {
        for (int i = 0; i < 200; ++i) {
            addReportReceiver(ProcessIdent(40 + i % 5, 0, 1));
            removeReportReceiver(ProcessIdent(40 + i % 5, 0, 1));
        }
    });
    startReporting(ProcessIdent(-2, 0, 1));
    for (std::thread& t : threads) {
        t.join();
    }
    std::size_t logged = 0;
    for (const Sent& s : g_sent) {
        logged += s.processId == -13 ? 1 : 0;
    }
    EXPECT_EQ(logged, static_cast<std::size_t>(kThreads * kEach));
}
