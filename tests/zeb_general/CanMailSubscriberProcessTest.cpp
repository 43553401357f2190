#include <gtest/gtest.h>

#include "Base/Hw/Posix/Mailbox.h"
#include "Base/ZEBGeneral/Source/CanIdentity.h"
#include "Base/ZEBGeneral/Source/CanMailSubscriberProcess.h"
#include "Base/ZEBGeneral/Source/CanToProcessMapper.h"
#include "Base/ZEBGeneral/Source/OwnNode.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"
#include "ZebGeneralTestSupport.h"

namespace {

class Subscriber : public ZEBProcess {
public:
    explicit Subscriber(std::int32_t pid) : ZEBProcess(pid, 20, 16384, 4, "CanSubscriber") {}
    void run() override {}
};

} // namespace

TEST(CanMailSubscriberProcessTest, HandsEachCanMailToTheSubscribedProcesses) {
    prepareNode();
    auto* subscriberProcess = new CanMailSubscriberProcess();
    ASSERT_EQ(canToProcessMapper(), subscriberProcess->mapper());
    EXPECT_EQ(subscriberProcess->mapper()->mailbox(), subscriberProcess->canMailbox());
    EXPECT_EQ(oshMailboxCapacity(subscriberProcess->canMailbox()), 300);
    EXPECT_STREQ(subscriberProcess->name().text(), "CanMailSubscriberProcess");
    EXPECT_EQ(subscriberProcess->mailbox().mailbox, nullptr);

    auto* subscriber = new Subscriber(knownTestProcessId(-5501));
    CanIdentity identity;
    identity.net = 1;
    identity.functionCode = 5;
    identity.module = 2;
    subscriber->subscribeCanMail(identity);
    oshStartAllProcesses();

    CanMailRecord record;
    record.identity = identity;
    record.length = 3;
    record.data[0] = 0xAB;
    record.data[2] = 0xCD;
    ASSERT_TRUE(oshSendMail(subscriberProcess->canMailbox(), &record));

    ZEBMail mail;
    ASSERT_TRUE(subscriber->waitMailTimeout(mail, 5000));
    EXPECT_EQ(mail.getMsgId(), kCanProcessMailId);
    CanMailRecord got;
    ASSERT_TRUE(readCanMail(mail, got));
    EXPECT_EQ(got.identity.functionCode, 5);
    EXPECT_EQ(got.length, 3);
    EXPECT_EQ(got.data[0], 0xAB);
    EXPECT_EQ(got.data[2], 0xCD);
}
