#include <gtest/gtest.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "Base/Hw/Posix/Mailbox.h"
#include "Base/ZEBBasic/Source/ConsolePrint.h"
#include "Base/ZEBGeneral/Source/MailServer.h"
#include "Base/ZEBGeneral/Source/OwnNode.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"
#include "ZebGeneralTestSupport.h"

namespace {

std::string g_printed;
int capturePrint(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    g_printed += buffer;
    return n;
}

OSH_Mailbox newMailbox(int slots) {
    OSH_Mailbox mb;
    oshCreateMailbox(mb, ZEBMail::mailSize(), slots, nullptr);
    return mb;
}

class MailServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        prepareNode();
        server().resetForTest();
        local = knownTestProcessId(-5201);
    }
    void TearDown() override {
        server().resetForTest();
        zeb::setConsolePrintFunction(nullptr);
    }
    MailServer& server() { return *MailServer::instance(); }
    ProcessIdent own(std::int32_t pid, std::int32_t instance = 0) {
        return ProcessIdent(pid, instance, ownNodeNumber());
    }
    std::int32_t local = 0;
};

} // namespace

TEST_F(MailServerTest, RegisteredLocalReceiverGetsTheStampedMail) {
    AssertRecorder asserts;
    OSH_Mailbox mb = newMailbox(2);
    server().registerMailBox(own(local), mb);
    EXPECT_TRUE(server().isRegistered(own(local)));

    ZEBMail mail(-4, 0);
    mail.writeInt32(11);
    mail.writeInt32(22);
    EXPECT_TRUE(server().trySendMail(own(local), mail));
    // The caller's mail now carries the receiver and the length.
    EXPECT_EQ(mail.getReceiver(), own(local));
    EXPECT_EQ(mail.getLength(), 8);

    ZEBMail got;
    ASSERT_TRUE(oshTryReceiveMail(mb, got.image()));
    EXPECT_EQ(got.getReceiver(), own(local));
    EXPECT_EQ(got.getSender(), ProcessIdent(-4, 0, ownNodeNumber()));
    EXPECT_EQ(got.getLength(), 8);
    EXPECT_EQ(got.readInt32(), 11);
    EXPECT_EQ(asserts.size(), 0u);
}

TEST_F(MailServerTest, FullMailboxRefusesWithoutWaitingOrWithinTheTimeout) {
    OSH_Mailbox mb = newMailbox(1);
    server().registerMailBox(own(local), mb);
    ZEBMail mail;
    EXPECT_TRUE(server().trySendMail(own(local), mail));
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(server().trySendMail(own(local), mail));
    EXPECT_FALSE(server().trySendUrgentMail(own(local), mail));
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(500));
    t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(server().sendMailTimeout(own(local), mail, 60));
    EXPECT_FALSE(server().sendUrgentMailTimeout(own(local), mail, 60));
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(110));
    EXPECT_EQ(oshMailCount(mb), 1);
}

TEST_F(MailServerTest, SameProcessIdDifferentInstancesAreToldApart) {
    OSH_Mailbox mb0 = newMailbox(2);
    OSH_Mailbox mb1 = newMailbox(2);
    server().registerMailBox(own(local, 0), mb0);
    server().registerMailBox(own(local, 1), mb1);
    ZEBMail mail;
    EXPECT_TRUE(server().trySendMail(own(local, 1), mail));
    EXPECT_EQ(oshMailCount(mb0), 0);
    EXPECT_EQ(oshMailCount(mb1), 1);
    EXPECT_FALSE(server().isRegistered(own(local, 2)));
}

TEST_F(MailServerTest, UnregisteredLocalReceiverAssertsWithTheProcessIdInEveryMode) {
    AssertRecorder asserts;
    const std::string expected = "MailServer.cpp(" + std::to_string(local) + ")";
    ZEBMail mail;
    EXPECT_FALSE(server().trySendMail(own(local), mail));
    EXPECT_FALSE(server().trySendUrgentMail(own(local), mail));
    EXPECT_FALSE(server().sendMailTimeout(own(local), mail, 10));
    EXPECT_FALSE(server().sendUrgentMailTimeout(own(local), mail, 10));
    server().sendMail(own(local), mail);
    server().sendUrgentMail(own(local), mail);
    EXPECT_EQ(asserts.countStartingWith(expected), 6);
    EXPECT_EQ(asserts.size(), 6u);
    EXPECT_FALSE(server().isRegistered(own(local)));
}

TEST_F(MailServerTest, RegisteredWithoutMailboxIsNotReachable) {
    AssertRecorder asserts;
    server().registerMailBox(own(local), OSH_Mailbox{});
    ZEBMail mail;
    EXPECT_FALSE(server().trySendMail(own(local), mail));
    EXPECT_EQ(asserts.size(), 1u);
}

TEST_F(MailServerTest, OtherNodesGoToTheRemoteMailboxWhenKnown) {
    AssertRecorder asserts;
    ZEBMail mail;
    const std::int32_t other = ownNodeNumber() == 3 ? 4 : 3;
    // No process-mail sender yet: both lookup values, then the send's own report.
    EXPECT_FALSE(server().trySendMail(ProcessIdent(-13, 0, other), mail));
    EXPECT_TRUE(asserts.has("MailServer.cpp(-13)"));
    EXPECT_TRUE(asserts.has("MailServer.cpp(" + std::to_string(other) + ")"));
    EXPECT_EQ(asserts.size(), 3u);

    OSH_Mailbox remote = newMailbox(4);
    server().setRemoteMailBox(remote);
    asserts.clear();
    EXPECT_TRUE(server().trySendMail(ProcessIdent(-13, 0, other), mail));
    EXPECT_EQ(oshMailCount(remote), 1);
    EXPECT_EQ(mail.getReceiver(), ProcessIdent(-13, 0, other));
    EXPECT_EQ(asserts.size(), 0u);
    // A remote receiver is never "registered" here.
    EXPECT_FALSE(server().isRegistered(ProcessIdent(-13, 0, other)));

    struct Case {
        std::int32_t pid, unit;
    };
    for (Case c : {Case{-13, 9}, Case{-13, -3}, Case{-99999, other}}) {
        asserts.clear();
        EXPECT_FALSE(server().trySendMail(ProcessIdent(c.pid, 0, c.unit), mail));
        EXPECT_TRUE(asserts.has("MailServer.cpp(" + std::to_string(c.pid) + ")"));
        EXPECT_TRUE(asserts.has("MailServer.cpp(" + std::to_string(c.unit) + ")"));
        EXPECT_EQ(asserts.size(), 3u);
    }
    EXPECT_EQ(oshMailCount(remote), 1);
}

TEST_F(MailServerTest, SecondRemoteMailboxAssertsAndIsUsed) {
    AssertRecorder asserts;
    OSH_Mailbox first = newMailbox(2);
    OSH_Mailbox second = newMailbox(2);
    server().setRemoteMailBox(first);
    EXPECT_EQ(asserts.size(), 0u);
    server().setRemoteMailBox(second);
    EXPECT_EQ(asserts.countStartingWith("MailServer.cpp"), 1);
    ZEBMail mail;
    EXPECT_TRUE(server().trySendMail(ProcessIdent(-13, 0, ownNodeNumber() + 2), mail));
    EXPECT_EQ(oshMailCount(first), 0);
    EXPECT_EQ(oshMailCount(second), 1);
}

TEST_F(MailServerTest, DuplicateRegistrationIsReportedAndTheFirstKeepsWinning) {
    AssertRecorder asserts;
    g_printed.clear();
    zeb::setConsolePrintFunction(&capturePrint);
    OSH_Mailbox first = newMailbox(2);
    OSH_Mailbox second = newMailbox(2);
    server().registerMailBox(own(local), first);
    server().registerMailBox(own(local), second);
    zeb::setConsolePrintFunction(nullptr);
    EXPECT_NE(g_printed.find("Process:TestProcess_A is already registered"), std::string::npos) << g_printed;
    EXPECT_EQ(asserts.countStartingWith("MailServer.cpp"), 1);
    EXPECT_EQ(server().count(), 2);
    ZEBMail mail;
    EXPECT_TRUE(server().trySendMail(own(local), mail));
    EXPECT_EQ(oshMailCount(first), 1);
    EXPECT_EQ(oshMailCount(second), 0);
}

TEST_F(MailServerTest, ForeignUnknownIdentIsStillAppendedAfterTheLookupAsserts) {
    AssertRecorder asserts;
    server().registerMailBox(ProcessIdent(-99999, 0, 9), newMailbox(1));
    EXPECT_TRUE(asserts.has("MailServer.cpp(-99999)"));
    EXPECT_TRUE(asserts.has("MailServer.cpp(9)"));
    EXPECT_EQ(server().count(), 1);
}

TEST_F(MailServerTest, TableHoldsTwoHundredFiftyRegistrations) {
    AssertRecorder asserts;
    OSH_Mailbox mb = newMailbox(1);
    for (int i = 0; i < MailServer::kCapacity; ++i) {
        server().registerMailBox(own(local, i), mb);
    }
    EXPECT_EQ(asserts.size(), 0u);
    EXPECT_EQ(server().count(), 250);
    EXPECT_TRUE(server().isRegistered(own(local, 249)));

    server().registerMailBox(own(local, 250), mb);
    EXPECT_EQ(asserts.countStartingWith("MailServer.cpp"), 1);
    EXPECT_EQ(server().count(), 250);
    EXPECT_FALSE(server().isRegistered(own(local, 250)));
    ZEBMail mail;
    EXPECT_FALSE(server().trySendMail(own(local, 250), mail));
    EXPECT_TRUE(asserts.has("MailServer.cpp(" + std::to_string(local) + ")"));
}

TEST_F(MailServerTest, DumpPrintsEachRegistrationBackToBack) {
    OSH_Mailbox a = newMailbox(1);
    OSH_Mailbox b = newMailbox(1);
    server().registerMailBox(own(local, 0), a);
    server().registerMailBox(own(local, 3), b);
    g_printed.clear();
    zeb::setConsolePrintFunction(&capturePrint);
    server().dump();
    zeb::setConsolePrintFunction(nullptr);
    char expected[128];
    std::snprintf(expected, sizeof expected, "%d %d %p%d %d %p", local, 0, static_cast<void*>(a.mailbox),
                  local, 3, static_cast<void*>(b.mailbox));
    EXPECT_EQ(g_printed, expected);
}
