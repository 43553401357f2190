#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/Singleton.h"
#include "tests/support/AssertReportRecorder.h"

namespace {

std::mutex g_printMutex;
std::string g_printed;

int capturePrint(const char* format, ...) {
    char text[1024];
    std::va_list args;
    va_start(args, format);
    int n = std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    std::lock_guard<std::mutex> lock(g_printMutex);
    g_printed += text;
    return n;
}

class RecordingSender : public AssertSenderBase {
public:
    void report(const char* fileName, int line) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        reports.emplace_back(fileName, line);
    }
    std::mutex m_mutex;
    std::vector<std::pair<std::string, int>> reports;
};

// A fresh handler state that prints into g_printed and has no sender.
class AssertHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        handler().resetForTest();
        handler().setPrintFunction(&capturePrint);
        g_printed.clear();
    }
    void TearDown() override { handler().resetForTest(); }
    static AssertHandler& handler() { return AssertHandler::instance(); }
};

TEST_F(AssertHandlerTest, ReportsBaseNameAfterLastBackslashOrSlash) {
    struct Case {
        const char* file;
        const char* reported;
    };
    const Case cases[] = {
        {"Unit", "Unit"},
        {"c:\\a\\b\\Unit", "Unit"},
        {"/work/src/Unit.cpp", "Unit.cpp"},
        {"a/b\\c/Mixed.cpp", "Mixed.cpp"},
        {"ends\\", ""},
    };
    for (const Case& c : cases) {
        RecordingSender sender;
        handler().setAssertSender(&sender);
        handler().assertFailed(c.file, 17);
        ASSERT_EQ(sender.reports.size(), 1u) << c.file;
        EXPECT_EQ(sender.reports[0].first, c.reported) << c.file;
        EXPECT_EQ(sender.reports[0].second, 17);
        handler().setAssertSender(nullptr);
    }
    EXPECT_NE(g_printed.find("ASSERT: Unit, line: 17\n"), std::string::npos);
}

TEST_F(AssertHandlerTest, AssertLimitPrintsLimitMessageOnceThenGoesSilent) {
    RecordingSender sender;
    handler().setAssertSender(&sender);
    handler().setAssertLimit(3);
    handler().assertFailed("c:\\x\\Unit", 1);
    handler().assertFailed("c:\\x\\Unit", 2);
    g_printed.clear();
    handler().assertFailed("c:\\x\\Unit", 3);
    EXPECT_EQ(g_printed, "ASSERT: Unit, line: 3\n"
                         "*** ASSERT LIMIT (3) REACHED, ASSERT HANDLING DISABLED ***\n");
    g_printed.clear();
    handler().assertFailed("c:\\x\\Unit", 4);
    EXPECT_EQ(g_printed, "");
    EXPECT_EQ(sender.reports.size(), 3u);
    EXPECT_EQ(handler().count(), 3);
}

TEST_F(AssertHandlerTest, PrintLimitStopsOnlyPrinting) {
    RecordingSender sender;
    handler().setAssertSender(&sender);
    handler().setPrintLimit(2);
    for (int i = 1; i <= 4; ++i) {
        handler().assertFailed("Unit", i);
    }
    EXPECT_EQ(g_printed, "ASSERT: Unit, line: 1\nASSERT: Unit, line: 2\n");
    EXPECT_EQ(sender.reports.size(), 4u);
    EXPECT_EQ(handler().count(), 4);
}

TEST_F(AssertHandlerTest, TwoHundredAssertsBeforeSenderDeliverLastHundredNinetyOldestFirst) {
    for (int i = 1; i <= 200; ++i) {
        handler().assertFailed("c:\\src\\Early", i);
    }
    EXPECT_EQ(handler().queuedCount(), 190);
    RecordingSender sender;
    handler().setAssertSender(&sender);
    ASSERT_EQ(sender.reports.size(), 190u);
    for (int i = 0; i < 190; ++i) {
        EXPECT_EQ(sender.reports[i].first, "Early");
        EXPECT_EQ(sender.reports[i].second, 11 + i);
    }
    EXPECT_EQ(handler().queuedCount(), 0);
    // From now on reports go straight to the sender.
    handler().assertFailed("Later", 1);
    ASSERT_EQ(sender.reports.size(), 191u);
    EXPECT_EQ(sender.reports.back().first, "Later");
}

TEST_F(AssertHandlerTest, QueuedFileNamesAreCutTo199Characters) {
    std::string longName(300, 'n');
    handler().assertFailed(longName.c_str(), 5);
    RecordingSender sender;
    handler().setAssertSender(&sender);
    ASSERT_EQ(sender.reports.size(), 1u);
    EXPECT_EQ(sender.reports[0].first, std::string(199, 'n'));
}

TEST_F(AssertHandlerTest, ValueAndFormatReportsNameTheMessage) {
    RecordingSender sender;
    handler().setAssertSender(&sender);
    handler().assertFailedValue("c:\\src\\Unit", 10, -42);
    handler().assertFailedFormat("Unit", 11, "%s", "a\\b");
    handler().assertFailedFormat("d/Unit", 12, "port %d of %s", 3, "x\\y\\z");
    ZEB_ASSERT_FORMAT("no arguments");
    ASSERT_EQ(sender.reports.size(), 4u);
    EXPECT_EQ(sender.reports[0].first, "Unit(-42)");
    EXPECT_EQ(sender.reports[1].first, "Unit(a/b)");
    EXPECT_EQ(sender.reports[2].first, "Unit(port 3 of x/y/z)");
    EXPECT_EQ(sender.reports[3].first, "AssertHandlerTest.cpp(no arguments)");
}

TEST_F(AssertHandlerTest, FormatMessageIsCutAt299Characters) {
    RecordingSender sender;
    handler().setAssertSender(&sender);
    std::string longText(400, 'm');
    handler().assertFailedFormat("Unit", 1, "%s", longText.c_str());
    ASSERT_EQ(sender.reports.size(), 1u);
    EXPECT_EQ(sender.reports[0].first, "Unit(" + std::string(299, 'm') + ")");
}

std::int32_t fixedTimeTag(const char*, int) {
    return 1234;
}

TEST_F(AssertHandlerTest, TimeTagUsesInstalledFunction) {
    handler().timeTag("c:\\a\\Unit", 7);
    EXPECT_EQ(g_printed, "TIMETAG: 0 Unit, line: 7\n");
    g_printed.clear();
    handler().setTimeTagFunction(&fixedTimeTag);
    handler().timeTagFormat("c:\\a\\Unit", 8, "step %d\\%d", 1, 2);
    EXPECT_EQ(g_printed, "TIMETAG: 1234 Unit(step 1/2), line: 8\n");
    EXPECT_EQ(handler().count(), 0);
}

TEST_F(AssertHandlerTest, MacrosReportOwnFileAndEvaluateCondition) {
    zeb::test::AssertReportRecorder recorder;
    EXPECT_TRUE(ZEB_ASSERT(1 + 1 == 2));
    EXPECT_EQ(recorder.count(), 0);
    EXPECT_FALSE(ZEB_ASSERT(1 + 1 == 3));
    ZEB_ASSERT_FAILED();
    ZEB_ASSERT_VALUE(99);
    auto reports = recorder.reports();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].first, "AssertHandlerTest.cpp");
    EXPECT_GT(reports[0].second, 0);
    EXPECT_EQ(reports[2].first, "AssertHandlerTest.cpp(99)");
}

TEST_F(AssertHandlerTest, ConcurrentReportsKeepCountAndQueueConsistent) {
    constexpr int kThreads = 8;
    constexpr int kEach = 100;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < kEach; ++i) {
                AssertHandler::instance().assertFailed("Threaded", i);
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    EXPECT_EQ(handler().count(), kThreads * kEach);
    EXPECT_EQ(handler().queuedCount(), 190);
}

TEST_F(AssertHandlerTest, WithoutOwnPrintFunctionReportsGoToTheConsoleRoutine) {
    handler().setPrintFunction(nullptr);
    zeb::setConsolePrintFunction(&capturePrint);
    handler().assertFailed("c:\\x\\Console", 3);
    zeb::setConsolePrintFunction(nullptr);
    EXPECT_EQ(g_printed, "ASSERT: Console, line: 3\n");
}

// ---------------------------------------------------------------- singleton lock

class CountingMutex : public zeb::ZEBMutexBase {
public:
    void lock() override { ++locks; }
    bool lockTimeout(int) override {
        ++locks;
        return true;
    }
    void unlock() override { ++unlocks; }
    int locks = 0;
    int unlocks = 0;
};

TEST(SingletonLockTest, InstallForwardsAndReportsMisuse) {
    zeb::test::AssertReportRecorder recorder;
    zeb::ZEBMutexBase* previous = getSingletonMutex();
    CountingMutex first;
    CountingMutex second;

    int before = recorder.count();
    setSingletonMutex(nullptr);
    EXPECT_EQ(recorder.count(), before + 1);
    EXPECT_EQ(getSingletonMutex(), previous);

    before = recorder.count();
    setSingletonMutex(&first);
    EXPECT_EQ(recorder.count(), before + (previous != nullptr ? 1 : 0));
    {
        SingletonLock lock;
        EXPECT_EQ(first.locks, 1);
        EXPECT_EQ(first.unlocks, 0);
    }
    EXPECT_EQ(first.unlocks, 1);

    // A second install asserts and replaces.
    before = recorder.count();
    setSingletonMutex(&second);
    EXPECT_EQ(recorder.count(), before + 1);
    lockSingletonMutex();
    unlockSingletonMutex();
    EXPECT_EQ(second.locks, 1);
    EXPECT_EQ(second.unlocks, 1);
    EXPECT_EQ(first.locks, 1);

    // Leave no dangling pointer to a stack object behind.
    static CountingMutex s_keep;
    setSingletonMutex(&s_keep);
}

TEST(SingletonLockTest, UnlocksWhenConstructionThrows) {
    static CountingMutex s_mutex;
    zeb::test::AssertReportRecorder recorder;
    setSingletonMutex(&s_mutex);
    int before = s_mutex.unlocks;
    try {
        SingletonLock lock;
        throw 1;
    } catch (int) {
    }
    EXPECT_EQ(s_mutex.unlocks, before + 1);
    EXPECT_EQ(s_mutex.locks, s_mutex.unlocks);
}

} // namespace
