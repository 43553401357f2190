#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include "Base/ZEBGeneral/Source/GlobalResource.h"
#include "CanNodeSupport.h"

namespace {

using namespace std::chrono_literals;

std::int32_t actionOf(const ZEBMail& mail) {
    ZEBMail copy = mail;
    GlobalResourceMail message;
    message.fromMail(copy);
    return message.data().action;
}

} // namespace

TEST(GlobalResourceTest, DataPacksIdBeforeAction) {
    GlobalResourceData data(0x01020304, 3);
    unsigned char packed[8] = {};
    EXPECT_EQ(data.pack(packed, sizeof(packed), true), 8);
    EXPECT_EQ(packed[0], 0x04);
    EXPECT_EQ(packed[4], 3);
    GlobalResourceData back;
    EXPECT_EQ(back.action, 0);
    EXPECT_EQ(back.resourceId, -1);
    back.pack(packed, sizeof(packed), false);
    EXPECT_EQ(back.resourceId, 0x01020304);
    EXPECT_EQ(back.action, 3);
}

TEST(GlobalResourceTest, ArbiterGrantsInTurnAndIgnoresReleasesOfNonOwners) {
    cantest::Node& node = cantest::startNode(0, cantest::netNameFor(getpid()));
    cantest::knownProcess(540, "ResourceUserA_A");
    cantest::knownProcess(541, "ResourceUserB_A");
    auto* a = new cantest::MailCatcher(540, "ResourceUserA_A");
    auto* b = new cantest::MailCatcher(541, "ResourceUserB_A");
    zeb::test::startCreatedThreads();
    const ProcessIdent identA(540, 0, 0);
    const ProcessIdent identB(541, 0, 0);
    AssertRecorder asserts;
    // Driven directly on this thread: nothing else mails the arbiter in this test.
    node.manager->handle(identA, GlobalResourceData(9, GlobalResourceData::kRequest));
    ZEBMail mail;
    ASSERT_TRUE(a->next(mail));
    EXPECT_EQ(actionOf(mail), GlobalResourceData::kGranted);
    node.manager->handle(identB, GlobalResourceData(9, GlobalResourceData::kRequest));
    EXPECT_FALSE(b->next(mail, 50ms));
    node.manager->handle(identB, GlobalResourceData(9, GlobalResourceData::kRelease));
    EXPECT_EQ(asserts.size(), 3u);
    EXPECT_TRUE(asserts.has("GlobalResource.cpp(541)"));
    EXPECT_FALSE(a->next(mail, 50ms));
    node.manager->handle(identA, GlobalResourceData(9, GlobalResourceData::kRelease));
    ASSERT_TRUE(a->next(mail));
    EXPECT_EQ(actionOf(mail), GlobalResourceData::kReleased);
    ASSERT_TRUE(b->next(mail));
    EXPECT_EQ(actionOf(mail), GlobalResourceData::kGranted);

    GlobalResource resource(9);
    EXPECT_FALSE(resource.lockTimeout(100));
    EXPECT_EQ(asserts.size(), 4u);
}

TEST(GlobalResourceTest, LocalThreadsTakeTheResourceOneAfterTheOther) {
    cantest::startNode(0, cantest::netNameFor(getpid()));
    GlobalResource resource(11);
    resource.lock();
    auto other = std::async(std::launch::async, [] {
        GlobalResource same(11);
        same.lock();
        same.unlock();
    });
    EXPECT_EQ(other.wait_for(200ms), std::future_status::timeout);
    resource.unlock();
    EXPECT_EQ(other.wait_for(10s), std::future_status::ready);
}
