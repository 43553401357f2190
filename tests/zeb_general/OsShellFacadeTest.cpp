#include "Base/ZEBGeneral/Source/OsShell.h"

#include <gtest/gtest.h>

#include <thread>

#include "Base/ZEBBasic/Source/time/CalendarTime.h"
#include "Base/ZEBBasic/Source/time/TimeStamp.h"
#include "tests/support/AssertReportRecorder.h"

namespace {

using zeb::hw::IOsShell;
using zeb::hw::OsShell;

TEST(OsShellFacadeTest, OneInstanceThatReachesTheShell) {
    zeb::test::AssertReportRecorder asserts;
    IOsShell& shell = OsShell::instance();
    EXPECT_EQ(&shell, &OsShell::instance());

    OSH_Mailbox mb;
    shell.createMailbox(mb, sizeof(int), 2, "FacadeMbx");
    int v = 5;
    EXPECT_TRUE(shell.send(mb, &v));
    v = 6;
    EXPECT_TRUE(shell.sendUrgent(mb, &v));
    EXPECT_FALSE(shell.trySend(mb, &v));
    EXPECT_EQ(2, shell.mailCount(mb));
    EXPECT_EQ(2, shell.mailboxCapacity(mb));
    int got = 0;
    EXPECT_TRUE(shell.receiveTimeout(mb, &got, 100));
    EXPECT_EQ(6, got);
    EXPECT_TRUE(shell.tryReceive(mb, &got));
    EXPECT_EQ(5, got);
    EXPECT_FALSE(shell.receiveTimeout(mb, &got, 10));

    OSH_MUTEX m = nullptr;
    shell.createMutex(m, "unused");
    EXPECT_TRUE(shell.waitMutexTimeout(m, 0));
    shell.releaseMutex(m);

    EXPECT_STREQ("NoName", shell.processName(0));
    EXPECT_EQ(0, asserts.count());
}

TEST(OsShellFacadeTest, SlotsAndDisks) {
    zeb::test::AssertReportRecorder asserts;
    IOsShell& shell = OsShell::instance();
    EXPECT_EQ(2, shell.diskOfSlot(0));
    EXPECT_EQ(3, shell.diskOfSlot(1));
    EXPECT_EQ(0, shell.slotOfDisk(2));
    EXPECT_EQ(1, shell.slotOfDisk(3));
    EXPECT_EQ(0, asserts.count());
    EXPECT_EQ(0, shell.diskOfSlot(2));
    EXPECT_EQ(-1, shell.slotOfDisk(4));
    ASSERT_EQ(2, asserts.count());
    EXPECT_TRUE(asserts.contains("(2)"));
    EXPECT_TRUE(asserts.contains("(4)"));
}

TEST(OsShellFacadeTest, FixedAnswersOfThePc) {
    IOsShell& shell = OsShell::instance();
    EXPECT_EQ(0, shell.reserved52(1));
    EXPECT_EQ(-1, shell.reserved66());
    EXPECT_EQ(-1, shell.reserved67());
    EXPECT_FALSE(shell.reserved90(1, 2));
    EXPECT_EQ(0, shell.reserved94());
    EXPECT_EQ(1, shell.reserved102());
    EXPECT_TRUE(shell.cardPresent(0));
    char label[8] = "xxxxxxx";
    shell.cardLabel(label, 0);
    EXPECT_STREQ("", label);
    shell.errorIndication(10, -2);
}

TEST(OsShellFacadeTest, TimeStampsAndClocks) {
    IOsShell& shell = OsShell::instance();
    zeb::time::TimeStamp first;
    zeb::time::TimeStamp second;
    shell.timeStamp(first);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    shell.timeStamp(second);
    EXPECT_EQ(1000000000ul, first.ticksPerSecond());
    EXPECT_EQ(first.baseSeconds(), second.baseSeconds());
    EXPECT_GE(second.ticks() - first.ticks(), 2000000ull);
    EXPECT_GT(first.baseSeconds(), 1600000000L);

    CalendarTime now;
    shell.localTime(now);
    EXPECT_GE(now.year, 2024);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);

    double start = 0;
    shell.performanceCounter(start);
    EXPECT_GE(shell.performanceCounterElapsedUs(start), 0);
    EXPECT_EQ(shell.currentThreadId(), oshCurrentThreadId());
}

} // namespace

#include "Base/ZEBBasic/Source/GlobalModuleInfo.h"
#include "Base/ZEBGeneral/Source/System.h"

namespace {

class RigModule : public zeb::DefaultModuleInfo {
public:
    std::int32_t ownModuleNumber() const override { return 4; }
    std::int32_t nodeKind() const override { return 2; }
    const char* typeName(std::int32_t type) const override { return type == 4 ? "BOOM" : "OTHER"; }
};

TEST(SystemFacadeTest, AnswersFromTheInstalledModuleInformation) {
    zeb::hw::ISystem& system = zeb::hw::System::instance();
    EXPECT_EQ(&system, &zeb::hw::System::instance());
    static RigModule module;
    ASSERT_TRUE(zeb::GlobalModuleInfo::instance().install(&module));
    EXPECT_EQ(4, system.ownModuleNumber());
    EXPECT_EQ(2, system.nodeKind());
    EXPECT_STREQ("BOOM", system.ownTypeName());
    EXPECT_STREQ("OTHER", system.typeName(1));
    EXPECT_FALSE(system.reserved7());
    zeb::GlobalModuleInfo::instance().uninstall(&module);
    EXPECT_EQ(-1, system.ownModuleNumber());
}

} // namespace
