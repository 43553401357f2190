#include "Base/Hw/Posix/OsShell.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Base/Hw/Posix/ShellEvent.h"
#include "Base/Hw/Posix/Tick.h"
#include "Base/Hw/Posix/ZEBMutex.h"
#include "Base/ZEBBasic/Source/ZEBText.h"
#include "tests/support/AssertReportRecorder.h"

namespace {

using namespace std::chrono_literals;

class OsShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        oshResetForTest();
        oshSetQuiet(true);
    }
    void TearDown() override { oshResetForTest(); }
    zeb::test::AssertReportRecorder asserts;
};

// Collects what the processes of a test did, with bounded waits.
struct Recorder {
    std::mutex m;
    std::condition_variable cv;
    std::vector<int> ran;

    // Notifies under the lock: the recorder lives on the test's stack and may go as soon as
    // the waiter sees the entry.
    void record(int id) {
        std::lock_guard<std::mutex> lock(m);
        ran.push_back(id);
        cv.notify_all();
    }
    bool waitFor(std::size_t n, std::chrono::milliseconds timeout = 5000ms) {
        std::unique_lock<std::mutex> lock(m);
        return cv.wait_for(lock, timeout, [&] { return ran.size() >= n; });
    }
    std::size_t count() {
        std::lock_guard<std::mutex> lock(m);
        return ran.size();
    }
};

struct ProcessArg {
    Recorder* recorder;
    int id;
};

void recordingEntry(void* p) {
    auto* arg = static_cast<ProcessArg*>(p);
    arg->recorder->record(arg->id);
}

// A small text output that keeps the lines written to it.
class LineText : public WriteOnlyText {
public:
    std::vector<std::string> lines;
    bool writeLine(const ZEBString&, bool) override { return false; }
    bool writeText(const char* text, bool newline) override {
        EXPECT_TRUE(newline);
        lines.emplace_back(text);
        return true;
    }
    bool writeChar(int) override { return false; }
};

TEST_F(OsShellTest, ProcessesWaitAtTheGateAndStartInCreationOrder) {
    osShellInit("Node", false);
    Recorder recorder;
    std::vector<ProcessArg> args{{&recorder, 1}, {&recorder, 2}, {&recorder, 3}, {&recorder, 4}};
    std::vector<int> indices;
    for (auto& a : args) {
        indices.push_back(oshCreateProcess("P", recordingEntry, 30, 16384, &a));
    }
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), indices);
    // Nothing may run before the start.
    EXPECT_FALSE(recorder.waitFor(1, 100ms));
    EXPECT_EQ(0u, recorder.count());

    oshStartAllProcesses();
    ASSERT_TRUE(recorder.waitFor(4));
    for (int i = 1; i <= 4; ++i) {
        OSH_ProcessEntry e{};
        ASSERT_TRUE(oshProcessEntry(i, e));
        EXPECT_EQ(i, e.startSequence) << "process " << i;
        EXPECT_NE(0u, e.threadId);
    }
    EXPECT_EQ(0, asserts.count());
}

TEST_F(OsShellTest, AProcessCreatedAfterTheStartWaitsForTheNextStart) {
    osShellInit("Node", false);
    Recorder recorder;
    ProcessArg first{&recorder, 1};
    ProcessArg late{&recorder, 2};
    oshCreateProcess("First", recordingEntry, 30, 0, &first);
    oshStartAllProcesses();
    ASSERT_TRUE(recorder.waitFor(1));
    oshCreateProcess("Late", recordingEntry, 30, 0, &late);
    EXPECT_FALSE(recorder.waitFor(2, 100ms));
    oshStartAllProcesses();
    ASSERT_TRUE(recorder.waitFor(2));
    EXPECT_EQ((std::vector<int>{1, 2}), recorder.ran);
}

void neverRuns(void*) {}

TEST_F(OsShellTest, AProgramWithProcessesNeverStartedStillEnds) {
  const pid_t child = fork();
  ASSERT_NE(-1, child);
  if (child == 0) {
    osShellInit("Node", false);
    oshCreateProcess("Held", neverRuns, 30, 0, nullptr);
    std::exit(0); // static destruction must not wait for the held thread
  }
  int status = 0;
  pid_t done = 0;
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while ((done = waitpid(child, &status, WNOHANG)) == 0 &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(5ms);
  }
  if (done == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    FAIL() << "the program did not end";
  }
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status));
}

TEST_F(OsShellTest, InitialisationAndCreationErrorsAreReported) {
    Recorder recorder;
    ProcessArg arg{&recorder, 1};
    // Creating before initialisation reports and still creates.
    EXPECT_EQ(1, oshCreateProcess("Early", recordingEntry, 30, 0, &arg));
    EXPECT_EQ(1, asserts.count());
    // The shell is no longer uninitialised: initialising now is reported too, as is a
    // second initialisation.
    osShellInit("Node", false);
    EXPECT_EQ(2, asserts.count());
    osShellInit("Node", false);
    EXPECT_EQ(3, asserts.count());
    oshStartAllProcesses();
    ASSERT_TRUE(recorder.waitFor(1));
}

TEST_F(OsShellTest, LongNamesAreCutAndUnknownIndicesHaveNoName) {
    osShellInit("Node", false);
    Recorder recorder;
    ProcessArg arg{&recorder, 1};
    const std::string longName(65, 'x');
    const int index = oshCreateProcess(longName.c_str(), recordingEntry, 30, 0, &arg);
    EXPECT_EQ(2, asserts.count());
    EXPECT_TRUE(asserts.contains("Process name to long:"));
    EXPECT_EQ(std::string(64, 'x'), oshProcessName(index));
    EXPECT_STREQ("NoName", oshProcessName(0));
    EXPECT_STREQ("NoName", oshProcessName(index + 1));
    EXPECT_STREQ("NoName", oshProcessName(-1));
    oshStartAllProcesses();
    ASSERT_TRUE(recorder.waitFor(1));
}

TEST_F(OsShellTest, PriorityBands) {
    const std::vector<std::pair<int, int>> cases{{-5, -2}, {0, -2}, {9, -2}, {10, -1}, {26, -1}, {27, 0},
                                                 {38, 0},  {39, 1}, {48, 1}, {49, 15}, {63, 15}, {200, 15}};
    for (const auto& [priority, band] : cases) {
        EXPECT_EQ(band, oshPriorityBand(priority)) << "priority " << priority;
    }
}

TEST_F(OsShellTest, PriorityZeroRunsBelowNormalAndSettingAPriorityNeverFails) {
    osShellInit("Node", false);
    Recorder recorder;
    ProcessArg a{&recorder, 1};
    ProcessArg b{&recorder, 2};
    const int zero = oshCreateProcess("Zero", recordingEntry, 0, 0, &a);
    const int one = oshCreateProcess("One", recordingEntry, 1, 0, &b);
    oshStartAllProcesses();
    ASSERT_TRUE(recorder.waitFor(2));
    EXPECT_EQ(-1, oshProcessPriorityBand(zero));
    EXPECT_EQ(0, oshProcessPriorityBand(one));
    // Raising needs privileges this process may lack; the band is recorded all the same.
    oshSetPriorityByName("One", 60);
    EXPECT_EQ(15, oshProcessPriorityBand(one));
    oshSetProcessPriority(one + 5, 60); // not a process: nothing happens
    OSH_ProcessEntry e{};
    ASSERT_TRUE(oshProcessEntry(one, e));
    EXPECT_EQ(1, e.priority); // the stored priority stays as given
    oshSetOwnPriority(20);
    EXPECT_EQ(0, asserts.count());
}

TEST_F(OsShellTest, ListingsOfThreeProcesses) {
    osShellInit("Node", false);
    Recorder recorder;
    std::vector<ProcessArg> args{{&recorder, 1}, {&recorder, 2}, {&recorder, 3}};
    for (auto& a : args) {
        oshCreateProcess(("Proc" + std::to_string(a.id)).c_str(), recordingEntry, 30 + a.id, 0, &a);
    }
    oshStartAllProcesses();
    ASSERT_TRUE(recorder.waitFor(3));

    LineText list;
    oshPrintProcessList(&list, false);
    ASSERT_EQ(3u, list.lines.size());
    for (int i = 1; i <= 3; ++i) {
        OSH_ProcessEntry e{};
        ASSERT_TRUE(oshProcessEntry(i, e));
        char expected[200];
        std::snprintf(expected, sizeof expected, "%3d: Name: Proc%d Priority: %d Id: %#X, %u", i, i, 30 + i,
                      e.threadId, e.threadId);
        EXPECT_EQ(expected, list.lines[static_cast<std::size_t>(i - 1)]);
    }
    OSH_ProcessEntry found{};
    OSH_ProcessEntry second{};
    ASSERT_TRUE(oshProcessEntry(2, second));
    ASSERT_TRUE(oshFindProcessByThreadId(second.threadId, found));
    EXPECT_STREQ("Proc2", found.name);
    EXPECT_FALSE(oshFindProcessByThreadId(0xFFFFFFF0u, found));

    LineText tabbed;
    oshPrintProcessList(&tabbed, true);
    ASSERT_EQ(3u, tabbed.lines.size());
    EXPECT_EQ(0u, tabbed.lines[0].find("  1: Name:\tProc1\tPriority:\t31\tId:\t0X"));

    LineText stack;
    oshPrintStackReport(&stack, false);
    ASSERT_EQ(4u, stack.lines.size());
    EXPECT_EQ(std::string(" Index") + std::string(16, ' ') + "Name  Stack_Size   Min_Stack", stack.lines[0]);
    EXPECT_EQ(std::string("     1") + std::string(15, ' ') + "Proc1  4294967295  4294967295", stack.lines[1]);
    LineText stackTabs;
    oshPrintStackReport(&stackTabs, true);
    EXPECT_EQ("Index\tName\tStack_Size\tMin_Stack", stackTabs.lines[0]);
    EXPECT_EQ("3\tProc3\t4294967295\t4294967295", stackTabs.lines[3]);

    oshPrintProcessList(nullptr, false);
    EXPECT_EQ(1, asserts.count());
}

TEST_F(OsShellTest, TaskStatisticsStopBeforeTheCapacity) {
    osShellInit("Node", false);
    Recorder recorder;
    std::vector<ProcessArg> args{{&recorder, 1}, {&recorder, 2}};
    oshCreateProcess("AVeryLongProcessNameIndeed", recordingEntry, 30, 0, &args[0]);
    oshCreateProcess("Short", recordingEntry, 30, 0, &args[1]);
    oshStartAllProcesses();
    ASSERT_TRUE(recorder.waitFor(2));
    const std::string header = "Name      MStack   TaskSw   CT%\n------------------------------\n";
    char buffer[300];
    oshTaskStatisticsText(buffer, static_cast<int>(header.size()) + 10);
    EXPECT_EQ(header, buffer);
    oshTaskStatisticsText(buffer, sizeof buffer);
    EXPECT_EQ(header + "AVeryLongProces X 2000 100000 59.1 \nShort X 2000 100000 59.1 \n",
              std::string(buffer));
}

TEST_F(OsShellTest, FoldersWithoutPreparation) {
    osShellInit("Node", false);
    EXPECT_STREQ("./", oshMainFolder());
    EXPECT_STREQ("./", oshSlot1Folder());
    EXPECT_STREQ("./", oshSlot2Folder());
    EXPECT_FALSE(oshDataDiskPresent());
    EXPECT_STREQ("", oshFolderOf(7));
    EXPECT_EQ(0, asserts.count());
    EXPECT_STREQ("", oshFolderOf(4));
    EXPECT_EQ(1, asserts.count());
    EXPECT_STREQ("Node", oshNodeName());
}

TEST_F(OsShellTest, PreparedFoldersAndMarkerFiles) {
    char dirTemplate[] = "/tmp/osh_foldersXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(dirTemplate));
    char previous[1024];
    ASSERT_NE(nullptr, getcwd(previous, sizeof previous));
    ASSERT_EQ(0, chdir(dirTemplate));
    oshSetDataDiskQuery([] { return true; });
    osShellInit("N7", true);
    ASSERT_EQ(0, chdir(previous));
    oshSetDataDiskQuery(nullptr);

    const std::string root = std::string(dirTemplate) + "/N7";
    EXPECT_EQ(root + "/", oshMainFolder());
    EXPECT_EQ(root + "/Slot1/", oshSlot1Folder());
    EXPECT_EQ(root + "/Slot2/", oshSlot2Folder());
    EXPECT_EQ(root + "/DataDisk/", oshFolderOf(4));
    EXPECT_TRUE(oshDataDiskPresent());

    oshWriteMarkerFile(4, "MARK");
    std::ifstream marker(root + "/DataDisk/MARK.txt", std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(marker)), std::istreambuf_iterator<char>());
    EXPECT_EQ("MARK\n\r", content);
    EXPECT_EQ(0, asserts.count());
    oshWriteMarkerFile(1, "REFUSED"); // the main disk is refused
    oshWriteMarkerFile(9, "REFUSED");
    EXPECT_EQ(2, asserts.count());
    EXPECT_FALSE(std::ifstream(root + "/REFUSED.txt").good());
    std::system(("rm -rf " + std::string(dirTemplate)).c_str());
}

TEST_F(OsShellTest, FixedSystemAnswers) {
    int a = 0, b = 0, c = 0;
    oshStackLimits(a, b, c);
    EXPECT_EQ(350, a);
    EXPECT_EQ(350, b);
    EXPECT_EQ(32, c);
    char serial[21];
    EXPECT_TRUE(oshSerialNumberText(0, serial));
    EXPECT_STREQ("01234567890123456789", serial);
    EXPECT_TRUE(oshPcPlatform());
    EXPECT_EQ(0.0, oshCpuLoad());
    EXPECT_EQ(100.0, oshIdlePercent());
    OSH_MemoryStatus status{};
    oshMemoryStatus(status);
    EXPECT_GT(status.totalPhysical, 0u);
    EXPECT_EQ(status.totalPhysical, status.totalPhysical2);
    EXPECT_EQ(status.availablePhysical, status.availablePhysical2);
    EXPECT_NE(0u, oshVolumeSerialNumber(L"/") + 1); // answers without failing
    EXPECT_EQ(0u, oshVolumeSerialNumber(L"/no/such/path/at/all"));
}

TEST_F(OsShellTest, PerformanceCounterMeasuresMicroseconds) {
    const double start = oshPerfCounter();
    std::this_thread::sleep_for(2ms);
    const std::int32_t us = oshPerfCounterElapsedUs(&start);
    EXPECT_GE(us, 2000);
    EXPECT_LT(us, 2000000);
}

TEST(TickTest, WrapSafeComparisons) {
    struct Case {
        std::uint32_t later, earlier;
        std::int32_t diff;
    };
    const Case cases[] = {
        {10, 5, 5},           {5, 10, -5},
        {4, 0xFFFFFFFBu, 9},  // across the wrap
        {0xFFFFFFFBu, 4, -9}, // and back
        {0, 0xFFFFFFFFu, 1},  {0x80000000u, 0x00000001u, 0x7FFFFFFF},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.diff, zeb::hw::tickDiff(c.later, c.earlier)) << c.later << " " << c.earlier;
        EXPECT_EQ(c.diff > 0, zeb::hw::tickBefore(c.earlier, c.later));
    }
    EXPECT_TRUE(zeb::hw::tickReached(3, 0xFFFFFFF0u));
    EXPECT_FALSE(zeb::hw::tickReached(0xFFFFFFF0u, 3));
    EXPECT_EQ(20u, zeb::hw::tickElapsed(4, 0xFFFFFFF0u));
    const std::uint32_t t0 = oshTickCount();
    std::this_thread::sleep_for(5ms);
    EXPECT_GE(zeb::hw::tickDiff(oshTickCount(), t0), 5);
}

// ---------------------------------------------------------------------------------------
// Synchronisation

TEST_F(OsShellTest, MutexIsRecursiveAndTimesOutAgainstAnotherHolder) {
    ZEBMutex named("Named");
    ZEBMutex plain;
    for (ZEBMutex* m : {&named, &plain}) {
        EXPECT_TRUE(m->lockTimeout(0)); // free
        m->lock();                      // again by the holder
        std::promise<std::pair<bool, long>> other;
        std::thread t([&] {
            const auto t0 = std::chrono::steady_clock::now();
            const bool immediate = m->lockTimeout(0);
            const bool timed = m->lockTimeout(50);
            const long ms = static_cast<long>(
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0)
                    .count());
            other.set_value({immediate || timed, ms});
        });
        auto f = other.get_future();
        ASSERT_EQ(std::future_status::ready, f.wait_for(5s));
        t.join();
        const auto [taken, ms] = f.get();
        EXPECT_FALSE(taken);
        EXPECT_GE(ms, 45);
        EXPECT_LT(ms, 3000);
        m->unlock();
        m->unlock();
        // Now free for another thread.
        auto free = std::async(std::launch::async, [&] {
            const bool ok = m->lockTimeout(1000);
            if (ok) {
                m->unlock();
            }
            return ok;
        });
        ASSERT_EQ(std::future_status::ready, free.wait_for(5s));
        EXPECT_TRUE(free.get());
    }
    EXPECT_EQ(0, asserts.count());
}

TEST_F(OsShellTest, MutexHandsOverToAWaiter) {
    ZEBMutex m;
    m.lock();
    std::atomic<bool> got{false};
    std::thread waiter([&] {
        got = m.lockTimeout(5000);
        if (got) {
            m.unlock();
        }
    });
    std::this_thread::sleep_for(20ms);
    m.unlock();
    waiter.join();
    EXPECT_TRUE(got);
}

TEST_F(OsShellTest, ReleasingAMutexNotHeldIsReported) {
    OSH_MUTEX m = nullptr;
    oshCreateMutex(m);
    oshReleaseMutex(m);
    EXPECT_EQ(1, asserts.count());
    EXPECT_FALSE(oshWaitMutexTimeout(nullptr, 0));
    EXPECT_EQ(2, asserts.count());
}

TEST_F(OsShellTest, EventsAreManualResetAndPulseReleasesOnlyCurrentWaiters) {
    ShellEvent event("E");
    EXPECT_FALSE(event.poll());
    EXPECT_FALSE(event.waitTimeout(10));

    // A pulse with nobody waiting leaves nothing behind.
    event.pulse();
    EXPECT_FALSE(event.poll());
    EXPECT_FALSE(event.waitTimeout(10));

    // A waiting thread is released by a pulse, and the event stays clear.
    std::atomic<bool> woke{false};
    std::thread waiter([&] { woke = event.waitTimeout(5000); });
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!woke && std::chrono::steady_clock::now() < deadline) {
        event.pulse();
        std::this_thread::sleep_for(1ms);
    }
    waiter.join();
    EXPECT_TRUE(woke);
    EXPECT_FALSE(event.poll());

    // Set releases every waiter and stays set until reset.
    event.set();
    EXPECT_TRUE(event.poll());
    EXPECT_TRUE(event.waitTimeout(0));
    EXPECT_EQ(0, event.wait());
    EXPECT_TRUE(event.poll()); // a waiter does not reset it
    event.reset();
    EXPECT_FALSE(event.waitTimeout(0));
    EXPECT_EQ(0, asserts.count());
}

TEST_F(OsShellTest, SetReleasesAllWaiters) {
    ShellEvent event;
    std::vector<std::future<bool>> waiters;
    for (int i = 0; i < 4; ++i) {
        waiters.push_back(std::async(std::launch::async, [&] { return event.waitTimeout(5000); }));
    }
    std::this_thread::sleep_for(20ms);
    event.set();
    for (auto& w : waiters) {
        ASSERT_EQ(std::future_status::ready, w.wait_for(5s));
        EXPECT_TRUE(w.get());
    }
}

TEST_F(OsShellTest, SemaphoreCountsAndRefusesBadInitialCounts) {
    OSH_SEMAPHORE s = nullptr;
    oshCreateSemaphore(s, 2);
    EXPECT_TRUE(oshWaitSemaphoreTimeout(s, 0));
    EXPECT_TRUE(oshWaitSemaphoreTimeout(s, 0));
    EXPECT_FALSE(oshWaitSemaphoreTimeout(s, 20));
    oshReleaseSemaphore(s);
    EXPECT_EQ(0, oshWaitSemaphore(s));
    EXPECT_EQ(0, asserts.count());

    OSH_SEMAPHORE bad = nullptr;
    oshCreateSemaphore(bad, -1);
    oshCreateNamedSemaphore(bad, 32768, "big");
    EXPECT_EQ(2, asserts.count());
}

TEST_F(OsShellTest, CriticalSectionIsReentrantAndDeletedToNull) {
    OSH_CRITICAL_SECTION cs = nullptr;
    oshCreateCriticalSection(cs);
    oshEnterCriticalSection(cs);
    oshEnterCriticalSection(cs);
    oshLeaveCriticalSection(cs);
    oshLeaveCriticalSection(cs);
    oshDeleteCriticalSection(cs);
    EXPECT_EQ(nullptr, cs);
}

TEST_F(OsShellTest, GlobalCanSynchEventIsOneEvent) {
    OSH_EVENT a = GlobalCanSynchEvent();
    EXPECT_EQ(a, GlobalCanSynchEvent());
    oshPulseEvent(a);
    EXPECT_FALSE(oshPollEvent(a));
}

// ---------------------------------------------------------------------------------------
// Faults

void writeMarker() {
    static const char text[] = "CRASH-MARKER\n";
    (void)!write(STDERR_FILENO, text, sizeof text - 1);
}

TEST(OsShellDeathTest, FatalSignalWritesTheCrashMarkerAndEnds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            oshSetCrashMarkerWriter(writeMarker);
            oshInstallFaultTranslator();
            raise(SIGSEGV);
        },
        "AccViolation(.|\n)*CRASH-MARKER");
}

// ---------------------------------------------------------------------------------------
// External programs

TEST_F(OsShellTest, StartedProgramRunsWithoutAShellAndCanBeStopped) {
    OSH_ProgramInfo info;
    ASSERT_TRUE(oshStartProgram(info, "sleep", "sleep 30", true));
    EXPECT_GT(info.processId, 0);
    EXPECT_TRUE(oshStopProgram(info));
    EXPECT_EQ(0, info.processId);

    // Shell syntax in the command line reaches the program as plain words.
    char dirTemplate[] = "/tmp/osh_progXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(dirTemplate));
    const std::string victim = std::string(dirTemplate) + "/victim";
    const std::string command = "true ; touch " + victim;
    OSH_ProgramInfo second;
    ASSERT_TRUE(oshStartProgram(second, nullptr, command.c_str(), false));
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(std::ifstream(victim).good());
    oshStopProgram(second); // may already have ended
    std::system(("rm -rf " + std::string(dirTemplate)).c_str());

    OSH_ProgramInfo missing;
    EXPECT_FALSE(oshStartProgram(missing, "/no/such/program", "", false));
}

} // namespace
