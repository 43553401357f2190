#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "Base/Hw/Posix/DrumlinBinding.h"
#include "Base/ZEBGeneral/Source/Can.h"
#include "Base/ZEBGeneral/Source/ICan.h"
#include "Base/ZEBGeneral/Source/MailServer.h"
#include "Base/ZEBGeneral/Source/ProcessMailTransfer.h"
#include "CanNodeSupport.h"

namespace {

using namespace std::chrono_literals;
using cantest::Console;

// Header-frame identifiers on this test net: function code * 128 + module + 1.
constexpr std::uint32_t kHeaderFrom0 = 8 * 128 + 1;
constexpr std::uint32_t kDataFrom0 = 9 * 128 + 1;
constexpr std::uint32_t kAckTo0 = 10 * 128 + 1;
constexpr std::uint32_t kHeaderFrom1 = 8 * 128 + 2;
constexpr std::uint32_t kDataFrom1 = 9 * 128 + 2;
constexpr std::uint32_t kAckTo1 = 10 * 128 + 2;

// A second attachment of the node's net that plays the other node frame by frame.
class FakePeer {
public:
    explicit FakePeer(const std::string& net) {
        m_handle = drumlinConnect(net.c_str());
        DrumlinClientData* data = nullptr;
        drumlinInit(m_handle, 125, 255, 255, &FakePeer::onFrame, this, nullptr, &data);
    }
    ~FakePeer() { drumlinDisconnect(m_handle); }

    void send(std::uint32_t id, std::vector<std::uint8_t> bytes) {
        DrumlinFrame f{};
        f.id = id;
        f.length = static_cast<std::uint16_t>(bytes.size());
        std::memcpy(f.data, bytes.data(), bytes.size());
        drumlinSend(m_handle, &f);
    }
    // The next frame with the identifier (others are dropped).
    bool next(std::uint32_t id, DrumlinFrame& out, std::chrono::milliseconds bound = 5s) {
        std::unique_lock<std::mutex> lock(m_mutex);
        const auto end = std::chrono::steady_clock::now() + bound;
        for (;;) {
            while (!m_frames.empty()) {
                out = m_frames.front();
                m_frames.pop_front();
                if (out.id == id) {
                    return true;
                }
            }
            if (m_arrived.wait_until(lock, end) == std::cv_status::timeout && m_frames.empty()) {
                return false;
            }
        }
    }

private:
    static void onFrame(const DrumlinFrame* frame, void* context) {
        auto* self = static_cast<FakePeer*>(context);
        {
            std::lock_guard<std::mutex> lock(self->m_mutex);
            self->m_frames.push_back(*frame);
        }
        self->m_arrived.notify_all();
    }

    std::int32_t m_handle = -1;
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::deque<DrumlinFrame> m_frames;
};

class NodeMailTest : public ::testing::Test {
protected:
    void SetUp() override {
        net = cantest::netNameFor(getpid());
        node = &cantest::startNode(0, net);
        UnitStatusCollection::bind().restartAllForTest(600 * 1000);
        Console::instance().clear();
    }
    static void post(ZEBMail mail, const ProcessIdent& to) {
        ASSERT_TRUE(MailServer::instance()->sendMailTimeout(to, mail, 1000));
    }

    std::string net;
    cantest::Node* node = nullptr;
};

std::vector<std::uint8_t> headerOf(const ZEBMail& mail) {
    ProcessMailTransfer t;
    t.mail() = mail;
    std::uint8_t bytes[8];
    t.packHeader(bytes);
    return {bytes, bytes + 8};
}

} // namespace

TEST(ProcessMailFrameTest, HeaderFieldsTravelInTheirWidthsAndComeBackSignExtended) {
    struct Case {
        std::int32_t sender, receiver, senderUnit, receiverUnit, messageId;
        std::vector<std::uint8_t> bytes1to7;
        std::int32_t restoredReceiverUnit, restoredMessageId;
    };
    const std::vector<Case> cases = {
        {-2, -300, 0, 1, -32733, {0xEF, 0xFE, 0xD4, 0x00, 0x10, 0x80, 0x23}, 1, -32733},
        {501, 500, 0, 9, 40000, {0x11, 0xF5, 0xF4, 0x00, 0x90, 0x9C, 0x40}, -7, -25536},
    };
    for (const Case& c : cases) {
        ZEBMail mail(c.sender, 0);
        mail.writeUInt8(0x5A);
        mail.setReceiver(c.receiver, 0, c.receiverUnit);
        mail.setMsgId(c.messageId);
        ProcessMailTransfer t;
        t.mail() = mail;
        t.mail().setHeader(1, c.sender, c.receiver, 0, 0, c.senderUnit, c.receiverUnit, c.messageId);
        std::uint8_t bytes[8];
        t.packHeader(bytes);
        EXPECT_EQ(bytes[0], 1);
        EXPECT_EQ(std::vector<std::uint8_t>(bytes + 1, bytes + 8), c.bytes1to7);
        ProcessMailTransfer back;
        back.unpackHeader(bytes);
        EXPECT_EQ(back.mail().getSender().processId(), c.sender);
        EXPECT_EQ(back.mail().getReceiver().processId(), c.receiver);
        EXPECT_EQ(back.mail().getReceiver().hardwareUnit(), c.restoredReceiverUnit);
        EXPECT_EQ(back.mail().getMsgId(), c.restoredMessageId);
        EXPECT_EQ(back.mail().getPosition(), 1);
    }
}

TEST(ProcessMailFrameTest, BodiesAreCutIntoSevenByteSegments) {
    for (int length : {0, 7, 8, 200}) {
        ProcessMailTransfer t;
        t.mail() = cantest::patternMail(length, 1);
        t.mail().setReceiver(1, 0, 1);
        std::vector<int> sizes;
        std::uint8_t segment[8];
        while (t.more()) {
            sizes.push_back(t.takeSegment(segment));
        }
        const int frames = (length + 6) / 7;
        ASSERT_EQ(static_cast<int>(sizes.size()), frames) << length;
        if (frames > 0) {
            EXPECT_EQ(sizes.back(), length - 7 * (frames - 1));
        }
    }
    ProcessMailAck ack;
    ack.unpack(0x03);
    EXPECT_EQ(ack.accepted, 1);
    EXPECT_EQ(ack.header, 1);
    ack.unpack(0xFD);
    EXPECT_EQ(ack.counter, 0x3F);
    EXPECT_EQ((ProcessMailAck{1, 0, 0}.pack()), 0x01);
}

TEST_F(NodeMailTest, SenderCountsOnlyTheAcknowledgementOfThePhaseAwaited) {
    AssertRecorder asserts;
    FakePeer peer(net);
    const ProcessIdent remote(cantest::kCatcherId, 0, 1);
    const int failed = node->sender->failedCount();
    int delivered = node->sender->deliveredCount();

    // A final acknowledgement left over from an earlier transfer is waiting.
    peer.send(kAckTo0, {0x01});
    ASSERT_TRUE(cantest::eventually([&] { return oshMailCount(node->sender->mailbox()) == 1; }));
    post(cantest::patternMail(10, 77), remote);
    DrumlinFrame frame;
    ASSERT_TRUE(peer.next(kHeaderFrom0, frame));
    EXPECT_EQ(frame.data[0], 10);
    // The header is acknowledged twice; the duplicate must not pass for the final answer.
    peer.send(kAckTo0, {0x03});
    peer.send(kAckTo0, {0x03});
    ASSERT_TRUE(peer.next(kDataFrom0, frame));
    EXPECT_EQ(frame.data[0], 0);
    EXPECT_EQ(frame.length, 8);
    ASSERT_TRUE(peer.next(kDataFrom0, frame));
    EXPECT_EQ(frame.data[0], 1);
    EXPECT_EQ(frame.length, 4);
    EXPECT_TRUE(Console::instance().waitFor("Ack timeout from process:MailCatcher_A in module:APP 1\n"));
    EXPECT_TRUE(cantest::eventually([&] { return node->sender->failedCount() == failed + 1; }));
    EXPECT_EQ(node->sender->deliveredCount(), delivered);
    EXPECT_TRUE(asserts.has("ProcessMailSender.cpp(FATAL Error: Timeout)"));

    // Answered properly, the next mail is delivered; an empty one needs no data frame.
    for (int length : {10, 0}) {
        post(cantest::patternMail(length, 78), remote);
        ASSERT_TRUE(peer.next(kHeaderFrom0, frame));
        peer.send(kAckTo0, {0x03});
        for (int i = 0; i < (length + 6) / 7; ++i) {
            ASSERT_TRUE(peer.next(kDataFrom0, frame));
        }
        peer.send(kAckTo0, {0x01});
        EXPECT_TRUE(cantest::eventually([&] { return node->sender->deliveredCount() == delivered + 1; }));
        ++delivered;
    }

    // A refusal ends the transfer at once.
    post(cantest::patternMail(3, 79), remote);
    ASSERT_TRUE(peer.next(kHeaderFrom0, frame));
    peer.send(kAckTo0, {0x03});
    ASSERT_TRUE(peer.next(kDataFrom0, frame));
    peer.send(kAckTo0, {0x00});
    EXPECT_TRUE(cantest::eventually([&] { return node->sender->failedCount() == failed + 2; }, 1000ms));
}

TEST_F(NodeMailTest, MailToADeadNodeIsDroppedWithTheFailureText) {
    AssertRecorder asserts;
    const int failed = node->sender->failedCount();
    UnitStatusCollection::bind().restartAllForTest(1);
    ASSERT_TRUE(cantest::eventually(
        [] { return !UnitStatusCollection::bind().isAlive(UnitStatusCollection::keyOfModule(1)); }));
    post(cantest::patternMail(20, 5), ProcessIdent(cantest::kCatcherId, 0, 1));
    EXPECT_TRUE(Console::instance().waitFor("Process mail sending failed, receiver:APP 1 is dead\n"));
    EXPECT_TRUE(cantest::eventually([&] { return node->sender->failedCount() == failed + 1; }));
}

TEST_F(NodeMailTest, SilentNodeRunsIntoTheAcknowledgementTimeout) {
    const int failed = node->sender->failedCount();
    post(cantest::patternMail(20, 5), ProcessIdent(cantest::kCatcherId, 0, 1));
    EXPECT_TRUE(Console::instance().waitFor("Ack timeout from process:MailCatcher_A in module:APP 1\n"));
    EXPECT_TRUE(cantest::eventually([&] { return node->sender->failedCount() == failed + 1; }));
}

TEST_F(NodeMailTest, ReceiverRebuildsTheMailAndAcknowledgesIt) {
    AssertRecorder asserts;
    FakePeer peer(net);
    // A mail of 8 bytes from process -2 on node 1 to the catcher here, message id 40000.
    ZEBMail mail = cantest::patternMail(8, 40000);
    mail.setHeader(8, -2, cantest::kCatcherId, 0, 0, 1, 0, 40000);
    const std::vector<std::uint8_t> header = headerOf(mail);
    peer.send(kHeaderFrom1, header);
    DrumlinFrame frame;
    ASSERT_TRUE(peer.next(kAckTo1, frame));
    EXPECT_EQ(frame.data[0], 0x03);
    peer.send(kDataFrom1, {0, 3, 10, 17, 24, 31, 38, 45});
    peer.send(kDataFrom1, {1, 52});
    ASSERT_TRUE(peer.next(kAckTo1, frame));
    EXPECT_EQ(frame.data[0], 0x01);
    ZEBMail got;
    ASSERT_TRUE(node->catcher->next(got));
    EXPECT_TRUE(cantest::isPattern(got, 8));
    EXPECT_EQ(got.getMsgId(), -25536);
    EXPECT_EQ(got.getSender(), ProcessIdent(-2, 0, 1));
    EXPECT_EQ(got.getReceiver(), ProcessIdent(cantest::kCatcherId, 0, 0));
}

TEST_F(NodeMailTest, ReceiverRefusesGapsAndOversizedMailsAndIgnoresOtherNodesMail) {
    AssertRecorder asserts;
    FakePeer peer(net);
    DrumlinFrame frame;
    ZEBMail mail = cantest::patternMail(8, 1);
    mail.setHeader(8, -2, cantest::kCatcherId, 0, 0, 1, 0, 1);
    peer.send(kHeaderFrom1, headerOf(mail));
    ASSERT_TRUE(peer.next(kAckTo1, frame));
    EXPECT_EQ(frame.data[0], 0x03);
    peer.send(kDataFrom1, {1, 1, 2, 3, 4, 5, 6, 7}); // segment 1 where 0 is due
    ASSERT_TRUE(peer.next(kAckTo1, frame));
    EXPECT_EQ(frame.data[0], 0x00);

    // A header claiming more than a body holds is refused before any byte is stored.
    mail.setHeader(201, -2, cantest::kCatcherId, 0, 0, 1, 0, 1);
    peer.send(kHeaderFrom1, headerOf(mail));
    ASSERT_TRUE(peer.next(kAckTo1, frame));
    EXPECT_EQ(frame.data[0], 0x00);

    // Mail for a process of a third node gets no answer at all.
    mail.setHeader(8, -2, cantest::kCatcherId, 0, 0, 1, 2, 1);
    peer.send(kHeaderFrom1, headerOf(mail));
    EXPECT_FALSE(peer.next(kAckTo1, frame, 300ms));
    ZEBMail got;
    EXPECT_FALSE(node->catcher->next(got, 0ms));
}

TEST_F(NodeMailTest, NetsAreCreatedOnceWithTheDefaultConfiguration) {
    AssertRecorder asserts;
    Can* net0 = ICan::net(0);
    ASSERT_NE(net0, nullptr);
    EXPECT_STREQ(net0->netName().text(), net.c_str());
    EXPECT_EQ(net0->device().bitRateKbit(), 125);
    EXPECT_FALSE(ICan::isExtendedNet(0));
    ICan::init(true, true, nullptr, nullptr, nullptr);
    EXPECT_TRUE(asserts.has("ICan.cpp(Use reInit instead)"));
    EXPECT_EQ(ICan::net(0), net0);
    EXPECT_EQ(ICan::net(1), nullptr);
}
