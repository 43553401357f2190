#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Base/Hw/Posix/Mailbox.h"
#include "Base/ZEBGeneral/Source/CANLogProcess.h"
#include "Base/ZEBGeneral/Source/CANLogStore.h"
#include "Base/ZEBGeneral/Source/Can.h"
#include "Base/ZEBGeneral/Source/ICan.h"
#include "Base/ZEBGeneral/Source/thread/CanStatus.h"
#include "CanNodeSupport.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace std::chrono_literals;

// Two drivers of one net in this process: "a" sends, "b" receives (the bus does not echo,
// so each sees only the other's frames).
class CanDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        cantest::installNode(0, cantest::netNameFor(getpid()));
        cantest::Console::instance().capture();
        static int counter = 0;
        net = "h9drv-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
        a = new Can(0, net.c_str(), "", nullptr, false, 0);
        b = new Can(0, net.c_str(), "", nullptr, false, 0);
        zeb::test::startCreatedThreads();
    }

    static OSH_Mailbox mailbox(int slots = 20) {
        OSH_Mailbox m;
        oshCreateMailbox(m, kCanMailSize, slots, "CanDriverTestMbx");
        return m;
    }
    static CanMailRecord mailOf(std::uint16_t fc, std::int32_t module, bool broadcast,
                                std::vector<std::uint8_t> d) {
        CanMailRecord m;
        m.identity = CanIdentity{0, fc, broadcast, module};
        m.length = static_cast<std::uint16_t>(d.size());
        std::memcpy(m.data, d.data(), d.size());
        return m;
    }
    static bool receive(OSH_Mailbox m, CanMailRecord& out, std::uint32_t ms = 5000) {
        return oshReceiveMailTimeout(m, &out, ms);
    }

    std::string net;
    Can* a = nullptr;
    Can* b = nullptr;
};

} // namespace

TEST_F(CanDriverTest, DeliversByIdentifierAsCanMailsOfTheRegisteredIdentity) {
    OSH_Mailbox module4 = mailbox();
    OSH_Mailbox broadcast = mailbox();
    // Module 4 has node identifier 5 on net 0.
    EXPECT_EQ(b->identifierOf(CanIdentity{0, 3, false, 4}), 389u);
    EXPECT_EQ(b->identifierOf(CanIdentity{0, 2, true, 7}), 256u);
    b->registerReceiver(module4, CanIdentity{0, 3, false, 4});
    b->registerReceiver(broadcast, CanIdentity{0, 2, true, 7});

    a->send(mailOf(3, 4, false, {0xAA, 0xBB}), false);
    a->send(mailOf(2, 9, true, {0x01}), false);

    CanMailRecord got;
    ASSERT_TRUE(receive(module4, got));
    EXPECT_EQ(got.identity.functionCode, 3);
    EXPECT_EQ(got.identity.module, 4);
    EXPECT_FALSE(got.identity.broadcast);
    EXPECT_EQ(got.length, 2);
    EXPECT_EQ(got.data[1], 0xBB);
    ASSERT_TRUE(receive(broadcast, got));
    EXPECT_EQ(got.identity.functionCode, 2);
    EXPECT_EQ(got.identity.module, -2);
    EXPECT_TRUE(got.identity.broadcast);
}

TEST_F(CanDriverTest, SecondRegistrationIsRefusedWithTheTwoLinesAndTheFirstStays) {
    AssertRecorder asserts;
    OSH_Mailbox first = mailbox();
    OSH_Mailbox second = mailbox();
    b->registerReceiver(first, CanIdentity{0, 3, false, 4});
    b->registerReceiver(second, CanIdentity{0, 3, false, 4});
    EXPECT_TRUE(cantest::Console::instance().waitFor(
        "CAN ERROR: Can not register: cfc = 3, module = 4, net = 0", 1s));
    EXPECT_TRUE(cantest::Console::instance().waitFor("           ID = 389, broadcast = false", 1s));
    EXPECT_EQ(asserts.size(), 1u);
    a->send(mailOf(3, 4, false, {1}), false);
    CanMailRecord got;
    EXPECT_TRUE(receive(first, got));
    EXPECT_FALSE(receive(second, got, 50));
    // Withdrawn, the identifier takes a new mailbox.
    b->unregisterReceiver(CanIdentity{0, 3, false, 4});
    b->registerReceiver(second, CanIdentity{0, 3, false, 4});
    a->send(mailOf(3, 4, false, {2}), false);
    EXPECT_TRUE(receive(second, got));
    EXPECT_EQ(got.data[0], 2);
}

TEST_F(CanDriverTest, SendFilterHoldsBackMatchingIdentifiers) {
    OSH_Mailbox m105 = mailbox();
    OSH_Mailbox m185 = mailbox();
    b->registerReceiver(m105, CanIdentity{0, 2, false, 4}); // 0x105
    b->registerReceiver(m185, CanIdentity{0, 3, false, 4}); // 0x185
    a->setSendFilter(0x100, 0x780);
    a->send(mailOf(2, 4, false, {1}), false);
    a->send(mailOf(3, 4, false, {2}), false);
    CanMailRecord got;
    ASSERT_TRUE(receive(m185, got));
    // Frames arrive in send order: had 0x105 left, it would be here by now.
    EXPECT_FALSE(receive(m105, got, 0));
    a->clearSendFilter();
    a->send(mailOf(2, 4, false, {3}), false);
    EXPECT_TRUE(receive(m105, got));
}

TEST_F(CanDriverTest, LoopBackReachesTheOwnReceiversAsWellAsTheNet) {
    OSH_Mailbox own = mailbox();
    OSH_Mailbox other = mailbox();
    a->registerReceiver(own, CanIdentity{0, 6, false, 1});
    b->registerReceiver(other, CanIdentity{0, 6, false, 1});
    a->send(mailOf(6, 1, false, {9}), true);
    CanMailRecord got;
    EXPECT_TRUE(receive(own, got));
    EXPECT_TRUE(receive(other, got));
    a->send(mailOf(6, 1, false, {9}), false);
    EXPECT_TRUE(receive(other, got));
    EXPECT_FALSE(receive(own, got, 50));
}

TEST_F(CanDriverTest, AFullReceiverMailboxLosesTheFrameWithAReport) {
    AssertRecorder asserts;
    OSH_Mailbox tiny = mailbox(1);
    b->registerReceiver(tiny, CanIdentity{0, 7, false, 2});
    a->send(mailOf(7, 2, false, {1}), false);
    a->send(mailOf(7, 2, false, {2}), false);
    // identifier 7 * 128 + 3 = 899 on net 0: the lost frame is named by net * 10000 + id.
    for (int i = 0; i < 500 && !asserts.has("Can.cpp(899)"); ++i) {
        oshSleep(10);
    }
    EXPECT_TRUE(asserts.has("Can.cpp(899)"));
    CanMailRecord got;
    EXPECT_TRUE(receive(tiny, got));
    EXPECT_EQ(got.data[0], 1);
}

TEST_F(CanDriverTest, TextLogKeepsTheFilteredFramesWithHeaderLines) {
    cantest::MainDiskLogFolder folder("h9canlog");
    Can::setCanFileLogFormat(true, false);
    Can::setCanLogFolder(folder.name().c_str());
    OSH_Mailbox m = mailbox();
    b->registerReceiver(m, CanIdentity{0, 3, false, 4});
    a->addLogFilter(389);
    a->setLogging(true);
    EXPECT_TRUE(a->isLogging());
    AssertRecorder asserts;
    a->addLogFilter(261); // refused while logging
    EXPECT_EQ(asserts.size(), 1u);
    a->send(mailOf(3, 4, false, {0x11, 0x22}), false);
    a->send(mailOf(2, 4, false, {0x33}), false);
    a->setLogging(false);
    Can::setCanFileLogFormat(false, false);
    Can::setCanLogFolder(nullptr);

    std::string name = a->logBaseName() + ".TXT";
    for (char& c : name) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    std::ifstream in(folder.file(name), std::ios::binary);
    ASSERT_TRUE(in.good()) << name;
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    EXPECT_EQ(text.rfind("Net name = " + net + "\r\nStart time : ", 0), 0u) << text;
    EXPECT_NE(text.find("\r\n    Time(s) STATUS CANID CFC MODULE LENGTH  DATA(hex)\r\n"), std::string::npos);
    EXPECT_NE(text.find("    0     389   3     5     2     11 22\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find(" 261 "), std::string::npos);
    EXPECT_NE(text.find("Stop time : "), std::string::npos);
}

TEST_F(CanDriverTest, BinaryLogStartsWithItsHeader) {
    cantest::MainDiskLogFolder folder("h9canbin");
    Can::setCanFileLog(true);
    Can::setCanLogFolder(folder.name().c_str());
    a->setLogging(true);
    a->send(mailOf(3, 4, false, {0x11, 0x22}), false);
    a->setLogging(false);
    Can::setCanFileLog(false);
    Can::setCanLogFolder(nullptr);
    std::string name = a->logBaseName() + ".BIN";
    for (char& c : name) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    std::ifstream in(folder.file(name), std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 5u + 20u);
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 5),
              (std::vector<unsigned char>{0xE8, 0x03, 0x00, 0x00, 0x00}));
    // The record: time, identifier 389, length 2, status 0, data.
    EXPECT_EQ(bytes[5 + 4], 0x85);
    EXPECT_EQ(bytes[5 + 5], 0x01);
    EXPECT_EQ(bytes[5 + 8], 2);
    EXPECT_EQ(bytes[5 + 12], 0x11);
}

TEST_F(CanDriverTest, EachNetHasItsStatusTaskBesideTheDriver) {
    for (Can* driver : {a, b}) {
        CanStatus* status = driver->statusTask();
        ASSERT_NE(status, nullptr);
        EXPECT_EQ(status->netNumber(), 0);
        EXPECT_EQ(findTask(status->processIndex()), status);
        OSH_ProcessEntry entry;
        ASSERT_TRUE(oshProcessEntry(static_cast<int>(status->processIndex()), entry));
        EXPECT_STREQ(entry.name, "CanStatus_0");
        EXPECT_EQ(entry.priority, 6);
        // The driver's own task is created just before it.
        ASSERT_TRUE(oshProcessEntry(static_cast<int>(driver->processIndex()), entry));
        EXPECT_EQ(entry.name, "Can_" + net);
        EXPECT_EQ(entry.priority, 57);
    }
    // The simulated bus has no controller status to report.
    EXPECT_EQ(cantest::Console::instance().text().find("CanStatus:"), std::string::npos);
}

TEST_F(CanDriverTest, AFileLogThatCannotBeOpenedStaysInactive) {
    cantest::MainDiskLogFolder folder("h9canro");
    Can::setCanFileLogFormat(true, false);
    Can::setCanLogFolder(folder.name().c_str());
    fshSetSwitch(true); // main disk write-protected
    AssertRecorder asserts;
    a->setLogging(true);
    EXPECT_FALSE(a->isLogging());
    fshSetSwitch(false);
    a->setLogging(true);
    EXPECT_TRUE(a->isLogging());
    ASSERT_NE(a->logFileInfo(), nullptr);
    EXPECT_EQ(a->logFileInfo()->diskPath(), DP_MAIN);
    a->setLogging(false);
    Can::setCanFileLogFormat(false, false);
    Can::setCanLogFolder(nullptr);
}

TEST_F(CanDriverTest, WithoutAFileTheLoggedFramesReachTheCanLogProcess) {
    AssertRecorder asserts;
    auto* log = new CANLogProcess(-36);
    ProcessIdent receiver;
    ASSERT_TRUE(canLogReceiver(receiver));
    EXPECT_EQ(receiver.processId(), -36);
    // A second CAN log keeps the first as the receiver.
    registerCanLogReceiver(ProcessIdent(-37, 0, 0));
    EXPECT_EQ(asserts.size(), 1u);
    zeb::test::startCreatedThreads();

    a->addLogFilter(389);
    a->setLogging(true);
    a->send(mailOf(3, 4, false, {0x11, 0x22}), false);
    a->send(mailOf(2, 4, false, {0x33}), false); // not in the filter
    a->send(mailOf(3, 4, false, {0x44}), false);
    ASSERT_TRUE(cantest::eventually([&] { return log->recordCount(0) == 2; }));
    a->setLogging(false);
    zeb::can::DDCanMailWithTime last;
    ASSERT_TRUE(log->lastRecord(0, last));
    EXPECT_EQ(last.identifier, 389);
    EXPECT_EQ(last.length, 1);
    EXPECT_EQ(last.data[0], 0x44);
    EXPECT_EQ(last.status, 0);
    EXPECT_EQ(log->recordCount(1), 0u);
    EXPECT_FALSE(log->lastRecord(1, last));
}

TEST(CanLogMailTest, BodyCarriesNetThenThePackedRecord) {
    DDCanFrame frame;
    frame.identifier = 389;
    frame.length = 2;
    frame.data[0] = 0x11;
    frame.data[1] = 0x22;
    zeb::can::ZEBDDCanMailWithTime message;
    message.set(zeb::can::DDCanMailWithTime(frame, 0x01020304u, 0x00050009), 1);
    ZEBMail mail;
    message.toMail(mail);
    EXPECT_EQ(mail.getMsgId(), -30);
    EXPECT_EQ(mail.getPosition(), 22);
    const std::vector<unsigned char> expected = {0x01, 0x00, 0x04, 0x03, 0x02, 0x01, 0x85, 0x01,
                                                 0x00, 0x00, 0x02, 0x00, 0x09, 0x00, 0x11, 0x22,
                                                 0,    0,    0,    0,    0,    0};
    EXPECT_EQ(std::vector<unsigned char>(mail.body(), mail.body() + 22), expected);
    zeb::can::ZEBDDCanMailWithTime back;
    back.fromMail(mail);
    EXPECT_EQ(back.netNumber(), 1);
    EXPECT_EQ(back.record().identifier, 389);
    EXPECT_EQ(back.record().time, 0x01020304u);
    EXPECT_EQ(back.record().status, 9);
    EXPECT_EQ(back.record().textLine(false), " 16909.060    9     389   3     5     2     11 22");
}

TEST(ICanTest, OperationsOnMissingNetsDoNothing) {
    EXPECT_FALSE(ICan::isExtendedNet(1));
    EXPECT_EQ(ICan::net(1), nullptr);
    CanMailRecord mail;
    mail.identity = CanIdentity{1, 3, false, 4};
    ICan::sendMail(mail, true);
    ICan::setLogging(true, 1);
    EXPECT_EQ(ICan::nodeIdOfModule(0, 4), zeb::GlobalModuleInfo::instance().moduleInfo().lookupValue(0, 4));
}
