#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>

#include "Base/ZEBGeneral/Source/Can.h"
#include "Base/ZEBGeneral/Source/CanToProcessMapper.h"
#include "CanNodeSupport.h"

namespace {

using namespace std::chrono_literals;

// The node's CAN-mail subscriber: takes the CAN mails of the mapper's mailbox and fans them
// out.
class PostOffice : public ZEBProcess {
public:
    PostOffice() : ZEBProcess(520, 20, 16384, 10, "PostOffice_A") {
        oshCreateMailbox(m_canMails, kCanMailSize, 50, "PostOfficeCanMbx");
        mapper = new CanToProcessMapper(m_canMails);
    }
    void run() override {
        for (;;) {
            CanMailRecord mail;
            oshReceiveMail(m_canMails, &mail);
            mapper->deliver(*this, mail);
        }
    }
    CanToProcessMapper* mapper;

private:
    OSH_Mailbox m_canMails;
};

// A process that never reads its one-slot mailbox, so that it fills.
class Stuck : public ZEBProcess {
public:
    Stuck() : ZEBProcess(523, 20, 16384, 1, "Stuck_A") {}
    void run() override {
        for (;;) {
            oshSleep(10000);
        }
    }
};

CanMailRecord canMailOf(std::uint16_t fc, std::int32_t module, bool broadcast, std::uint8_t first) {
    CanMailRecord m;
    m.identity = CanIdentity{0, fc, broadcast, module};
    m.length = 1;
    m.data[0] = first;
    return m;
}

bool receivedCanMail(cantest::MailCatcher& catcher, std::uint8_t first,
                     std::chrono::milliseconds bound = 5s) {
    ZEBMail mail;
    CanMailRecord record;
    return catcher.next(mail, bound) && readCanMail(mail, record) && record.data[0] == first &&
           mail.getSender().processId() == 520;
}

} // namespace

TEST(CanMailHeaderTest, BroadcastHeadersIgnoreTheModuleAndSortAfterTheOthers) {
    const CanMailHeader b7(CanIdentity{0, 2, true, 7});
    const CanMailHeader bAny(CanIdentity{0, 2, true, -2});
    const CanMailHeader n3(CanIdentity{0, 2, false, 3});
    const CanMailHeader n4(CanIdentity{0, 2, false, 4});
    const CanMailHeader n1fc1(CanIdentity{1, 1, false, 9});
    EXPECT_TRUE(b7 == bAny);
    EXPECT_FALSE(b7 < bAny || bAny < b7);
    EXPECT_FALSE(n3 == n4);
    EXPECT_TRUE(n3 < n4);
    EXPECT_TRUE(n4 < b7);
    EXPECT_TRUE(n4 < n1fc1);
    EXPECT_FALSE(b7 < n1fc1);
    CanMailHeader none;
    EXPECT_FALSE(none.broadcast);
    EXPECT_EQ(none.module, -1);
}

TEST(CanToProcessMapperTest, FansEachCanMailOutToEverySubscription) {
    const std::string net = cantest::netNameFor(getpid());
    cantest::startNode(0, net);
    AssertRecorder asserts;
    cantest::knownProcess(520, "PostOffice_A");
    cantest::knownProcess(521, "CanFan1_A");
    cantest::knownProcess(522, "CanFan2_A");
    cantest::knownProcess(523, "Stuck_A");
    auto* office = new PostOffice();
    auto* first = new cantest::MailCatcher(521, "CanFan1_A");
    auto* second = new cantest::MailCatcher(522, "CanFan2_A");
    auto* stuck = new Stuck();
    (void)stuck;
    setCanToProcessMapper(office->mapper);
    // A second attachment of the node's net plays the module that sends.
    auto* other = new Can(0, net.c_str(), "", nullptr, false, 0);
    zeb::test::startCreatedThreads();

    cantest::Console::instance().clear();
    ASSERT_TRUE(subscribeCanMail(521, CanIdentity{0, 5, false, 3}));
    ASSERT_TRUE(subscribeCanMail(522, CanIdentity{0, 5, false, 3}));
    // One CAN registration for the identity: a second would print the driver's refusal.
    EXPECT_EQ(cantest::Console::instance().text().find("CAN ERROR"), std::string::npos);
    other->send(canMailOf(5, 3, false, 0x31), false);
    EXPECT_TRUE(receivedCanMail(*second, 0x31));
    EXPECT_TRUE(receivedCanMail(*first, 0x31));

    // A broadcast subscription takes every broadcast mail of its function code; a process
    // that subscribed twice gets each mail twice; a full subscriber is reported and skipped.
    ASSERT_TRUE(subscribeCanMail(521, CanIdentity{0, 2, true, 7}));
    ASSERT_TRUE(subscribeCanMail(521, CanIdentity{0, 2, true, 7}));
    ASSERT_TRUE(subscribeCanMail(523, CanIdentity{0, 2, true, 7}));
    ASSERT_TRUE(subscribeCanMail(522, CanIdentity{0, 2, true, 7}));
    other->send(canMailOf(2, 1, true, 0x41), false);
    other->send(canMailOf(2, 1, true, 0x42), false);
    EXPECT_TRUE(receivedCanMail(*second, 0x41));
    EXPECT_TRUE(receivedCanMail(*second, 0x42));
    EXPECT_TRUE(receivedCanMail(*first, 0x41));
    EXPECT_TRUE(receivedCanMail(*first, 0x41));
    EXPECT_TRUE(receivedCanMail(*first, 0x42));
    EXPECT_TRUE(receivedCanMail(*first, 0x42));
    EXPECT_TRUE(cantest::eventually([&] { return asserts.has("CanToProcessMapper.cpp(523)"); }));
    ZEBMail extra;
    EXPECT_FALSE(first->next(extra, 50ms));
}
