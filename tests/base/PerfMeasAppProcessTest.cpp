#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "Base/Base/Source/BaseMails.h"
#include "Base/Base/Source/PerfMeasAppProcess.h"
#include "Base/Hw/Posix/Mailbox.h"
#include "Base/ZEBGeneral/Source/MailServer.h"
#include "Base/ZEBGeneral/Source/OwnNode.h"
#include "Base/ZEBGeneral/Source/ProcessMap.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"
#include "tests/base/FakeDbItemAccess.h"
#include "tests/support/AssertReportRecorder.h"
#include "tests/support/OsShellForTests.h"

using zeb::test::FakeDbItemAccess;

namespace {
constexpr std::int32_t kRequester = -5401;

class FakeSource : public IPerformanceSource {
public:
    std::uint64_t availablePhysicalBytes() override { return bytes; }
    std::string taskListText(int) override { return text; }
    void resourceCounts(int& a, int& b, int& c) override {
        a = 350;
        b = 351;
        c = 32;
    }
    std::atomic<std::uint64_t> bytes{3ull << 30}; // 3 GiB: past a signed 32-bit item
    std::string text = "Name      MStack   TaskSw   CT%\n------------------------------\n"
                       "MainTask 2000 100000 59.14\n"
                       "Timer Process 4000 12 0.06\n"
                       "VeryLongTaskNameHere 1 2 3\n";
};

// One process and one requester mailbox for the whole test program: processes live until
// the program ends.
struct Node {
    FakeDbItemAccess db;
    FakeSource source;
    OSH_Mailbox requester;
    PerfMeasAppProcess* process = nullptr;
    std::atomic<int> mailsAtFreeHeapWrite{-1};
    std::atomic<int> mailsAtHandlesWrite{-1};

    Node() {
        zeb::test::ensureOsShell();
        for (std::int32_t pid : {kRequester, PerfMeasAppProcess::processIdFor(0)}) {
            if (!ProcessMap::instance()->isKnown(pid, ownNodeNumber())) {
                ProcessMap::instance()->add(ProcessMapEntry(pid, 0, "PerfTest_A"));
            }
        }
        for (std::int32_t id : {-151, -152, -153, -154}) {
            db.define(id, IDbItemAccess::kLong);
        }
        oshCreateMailbox(requester, ZEBMail::mailSize(), 20, "PerfTestMbx");
        MailServer::instance()->registerMailBox(ProcessIdent(kRequester, 0, ownNodeNumber()), requester);
        db.onWrite = [this](const FakeDbItemAccess::Write& w) {
            if (w.id == -151) {
                mailsAtFreeHeapWrite = oshMailCount(requester);
            } else if (w.id == -152) {
                mailsAtHandlesWrite = oshMailCount(requester);
            }
        };
        process = new PerfMeasAppProcess(&db, &source);
        zeb::test::startCreatedThreads();
    }
    void press(std::int32_t buttonId) {
        CmdButtonMail button;
        button.buttonId = buttonId;
        send(button);
    }
    void send(Message& message) {
        ZEBMail mail(kRequester, 0);
        message.toMail(mail);
        ASSERT_TRUE(MailServer::instance()->sendMailTimeout(process->processIdent(), mail, 3000));
    }
    std::vector<TaskInfoItem> replies() {
        std::vector<TaskInfoItem> out;
        ZEBMail mail;
        while (oshTryReceiveMail(requester, mail.image())) {
            EXPECT_EQ(mail.getMsgId(), TaskInfoMail::kMessageId);
            TaskInfoMail info;
            info.fromMail(mail);
            out.push_back(info.item);
        }
        return out;
    }
};

Node& node() {
    static Node* n = new Node();
    return *n;
}
} // namespace

TEST(PerfMeasAppProcessTest, MeasureWritesMemorySendsTasksThenCounts) {
    Node& n = node();
    n.db.clearWrites();
    n.source.bytes = 3ull << 30;
    n.press(-28);
    ASSERT_TRUE(n.db.waitForWrites(4, 3000));
    const auto writes = n.db.writes();
    ASSERT_EQ(writes.size(), 4u);
    EXPECT_EQ(writes[0].id, -151);
    EXPECT_EQ(writes[1].id, -152);
    EXPECT_EQ(writes[2].id, -153);
    EXPECT_EQ(writes[3].id, -154);
    // Memory first, then the task mails, then the counts.
    EXPECT_EQ(n.mailsAtFreeHeapWrite.load(), 0);
    EXPECT_EQ(n.mailsAtHandlesWrite.load(), 3);
    // 3 GiB does not wrap negative in the signed item.
    EXPECT_EQ(std::get<std::int32_t>(writes[0].value), 2147483647);
    EXPECT_EQ(std::get<std::int32_t>(writes[1].value), 350);
    EXPECT_EQ(std::get<std::int32_t>(writes[2].value), 351);
    EXPECT_EQ(std::get<std::int32_t>(writes[3].value), 3 << 20);

    const auto tasks = n.replies();
    ASSERT_EQ(tasks.size(), 3u);
    EXPECT_STREQ(tasks[0].name.text(), "MainTask");
    EXPECT_EQ(tasks[0].maxStack, 2000);
    EXPECT_EQ(tasks[0].taskSwitches, 100000);
    EXPECT_EQ(tasks[0].cpuShare, 591);
    EXPECT_STREQ(tasks[1].name.text(), "Timer Process");
    EXPECT_EQ(tasks[1].cpuShare, 1);
    EXPECT_STREQ(tasks[2].name.text(), "VeryLongTaskN");
}

TEST(PerfMeasAppProcessTest, OtherButtonsAndMailsChangeNothing) {
    Node& n = node();
    zeb::test::AssertReportRecorder asserts;
    n.db.clearWrites();
    n.source.bytes = 4096;
    n.press(-29);
    n.press(-7);
    n.press(5);
    KeyMail key;
    n.send(key);
    // A measurement after them shows that they were handled (mails are taken in order).
    n.press(-4);
    ASSERT_TRUE(n.db.waitForWrites(4, 3000));
    EXPECT_EQ(n.db.writes().size(), 4u);
    EXPECT_EQ(std::get<std::int32_t>(n.db.writes()[0].value), 4096);
    EXPECT_EQ(std::get<std::int32_t>(n.db.writes()[3].value), 4);
    EXPECT_EQ(n.replies().size(), 3u);
    EXPECT_EQ(asserts.count(), 1);
    EXPECT_TRUE(asserts.contains("PerfMeasAppProcess"));
}

TEST(PerfMeasAppProcessTest, TaskListReading) {
    FakeSource source;
    source.text = "h1\nh2\nA 1 2 3\nB C D 4 5 6\nE 7 8 9\n";
    PerformanceActions actions(nullptr, &source);
    actions.readTaskList();
    TaskInfoItem item;
    ASSERT_TRUE(actions.nextTask(item));
    EXPECT_STREQ(item.name.text(), "A");
    EXPECT_EQ(item.cpuShare, 30);
    // A line of six words ends the list.
    EXPECT_FALSE(actions.nextTask(item));
    // Reading anew starts at the top.
    actions.readTaskList();
    ASSERT_TRUE(actions.nextTask(item));
    EXPECT_STREQ(item.name.text(), "A");
    EXPECT_EQ(PerfMeasAppProcess::processIdFor(6), -65);
    EXPECT_EQ(PerfMeasAppProcess::processIdFor(1), -2);
}
