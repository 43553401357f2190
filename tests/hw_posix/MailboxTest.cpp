#include "Base/Hw/Posix/Mailbox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/AssertReportRecorder.h"

namespace {

using namespace std::chrono_literals;

class MailboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        oshResetForTest();
        oshSetMailboxSupervision(false);
    }
    void TearDown() override {
        oshSetMailboxSupervision(false);
        oshResetForTest();
    }
    OSH_Mailbox create(int slots, const char* name = nullptr, int mailSize = sizeof(int)) {
        OSH_Mailbox mb;
        oshCreateMailbox(mb, mailSize, slots, name);
        return mb;
    }
    zeb::test::AssertReportRecorder asserts;
};

std::vector<int> drain(OSH_Mailbox mb) {
    std::vector<int> out;
    int value = 0;
    while (oshTryReceiveMail(mb, &value)) {
        out.push_back(value);
    }
    return out;
}

TEST_F(MailboxTest, AFullMailboxRefusesWithoutWaiting) {
    OSH_Mailbox mb = create(3);
    for (int v : {1, 2, 3}) {
        EXPECT_TRUE(oshTrySendMail(mb, &v));
    }
    int extra = 4;
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(oshTrySendMail(mb, &extra));
    EXPECT_FALSE(oshTrySendUrgentMail(mb, &extra));
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 1s);
    EXPECT_EQ(3, oshMailCount(mb));
    int got = 0;
    EXPECT_TRUE(oshReceiveMail(mb, &got));
    EXPECT_EQ(1, got);
    EXPECT_TRUE(oshTrySendMail(mb, &extra));
    EXPECT_EQ((std::vector<int>{2, 3, 4}), drain(mb)); // nothing dropped or overwritten
}

TEST_F(MailboxTest, TimedSendAndReceiveGiveUpAfterTheirTimeOut) {
    OSH_Mailbox mb = create(1);
    int v = 7;
    ASSERT_TRUE(oshSendMailTimeout(mb, &v, 10));
    for (auto send : {&oshSendMailTimeout, &oshSendUrgentMailTimeout}) {
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_FALSE(send(mb, &v, 60));
        const auto waited = std::chrono::steady_clock::now() - t0;
        EXPECT_GE(waited, 55ms);
        EXPECT_LT(waited, 3s);
    }
    drain(mb);
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(oshReceiveMailTimeout(mb, &v, 60));
    EXPECT_GE(std::chrono::steady_clock::now() - t0, 55ms);
    EXPECT_FALSE(oshTryReceiveMail(mb, &v));
}

TEST_F(MailboxTest, BlockedSenderAndReceiverAreWoken) {
    OSH_Mailbox mb = create(1);
    auto receiver = std::async(std::launch::async, [&] {
        int v = 0;
        return oshReceiveMailTimeout(mb, &v, 5000) ? v : -1;
    });
    std::this_thread::sleep_for(10ms);
    int v = 42;
    ASSERT_TRUE(oshSendMail(mb, &v));
    ASSERT_EQ(std::future_status::ready, receiver.wait_for(5s));
    EXPECT_EQ(42, receiver.get());

    ASSERT_TRUE(oshSendMail(mb, &v));
    auto sender = std::async(std::launch::async, [&] {
        int w = 43;
        return oshSendMailTimeout(mb, &w, 5000);
    });
    std::this_thread::sleep_for(10ms);
    int got = 0;
    ASSERT_TRUE(oshReceiveMail(mb, &got));
    ASSERT_EQ(std::future_status::ready, sender.wait_for(5s));
    EXPECT_TRUE(sender.get());
    EXPECT_TRUE(oshReceiveMailTimeout(mb, &got, 1000));
    EXPECT_EQ(43, got);
}

// Operations: a positive number is an ordinary send, a negative one an urgent send of its
// absolute value, 0 one receive (its mail is part of the result).
struct OrderCase {
    const char* name;
    int slots;
    std::vector<int> operations;
    std::vector<int> received;
};

TEST_F(MailboxTest, UrgentMailIsReceivedFirstLastSentFirst) {
    const std::vector<OrderCase> cases{
        {"ordinary", 4, {1, 2, 3}, {1, 2, 3}},
        {"urgent after three", 5, {1, 2, 3, -9}, {9, 1, 2, 3}},
        {"two urgent", 5, {1, 2, -8, -9}, {9, 8, 1, 2}},
        {"urgent into empty", 3, {-9, 1, 2}, {9, 1, 2}},
        {"urgent fills the last slot", 3, {1, 2, -9}, {9, 1, 2}},
        // Positions have moved round the ring before the urgent mail.
        {"urgent across the wrap", 3, {1, 2, 0, 0, 3, 4, -9}, {1, 2, 9, 3, 4}},
        {"urgent between receives", 4, {1, 2, 0, -9, 3, 0, -8}, {1, 9, 8, 2, 3}},
    };
    for (const auto& c : cases) {
        OSH_Mailbox mb = create(c.slots);
        std::vector<int> received;
        for (int op : c.operations) {
            if (op == 0) {
                int v = 0;
                ASSERT_TRUE(oshTryReceiveMail(mb, &v)) << c.name;
                received.push_back(v);
            } else if (op > 0) {
                ASSERT_TRUE(oshTrySendMail(mb, &op)) << c.name;
            } else {
                const int v = -op;
                ASSERT_TRUE(oshTrySendUrgentMail(mb, &v)) << c.name;
            }
        }
        for (int v : drain(mb)) {
            received.push_back(v);
        }
        EXPECT_EQ(c.received, received) << c.name;
        // The ring stays consistent afterwards.
        for (int v = 100; v < 100 + c.slots; ++v) {
            ASSERT_TRUE(oshTrySendMail(mb, &v)) << c.name;
        }
        std::vector<int> expected;
        for (int v = 100; v < 100 + c.slots; ++v) {
            expected.push_back(v);
        }
        EXPECT_EQ(expected, drain(mb)) << c.name;
    }
    EXPECT_EQ(0, asserts.count());
}

TEST_F(MailboxTest, MailIsCopiedWhole) {
    struct Mail {
        char text[28];
    };
    OSH_Mailbox mb = create(2, "Copy", sizeof(Mail));
    Mail out{};
    std::strcpy(out.text, "first");
    ASSERT_TRUE(oshSendMail(mb, &out));
    std::strcpy(out.text, "changed after send");
    Mail in{};
    ASSERT_TRUE(oshReceiveMail(mb, &in));
    EXPECT_STREQ("first", in.text);
}

TEST_F(MailboxTest, ManySendersOneReceiverLoseNothing) {
    struct Mail {
        int sender;
        int sequence;
    };
    OSH_Mailbox mb = create(8, "Busy", sizeof(Mail));
    constexpr int kSenders = 4;
    constexpr int kEach = 2000;
    std::vector<std::thread> senders;
    for (int s = 0; s < kSenders; ++s) {
        senders.emplace_back([mb, s] {
            for (int i = 0; i < kEach; ++i) {
                Mail m{s, i};
                ASSERT_TRUE(oshSendMailTimeout(mb, &m, 10000));
            }
        });
    }
    std::vector<int> next(kSenders, 0);
    for (int n = 0; n < kSenders * kEach; ++n) {
        Mail m{};
        ASSERT_TRUE(oshReceiveMailTimeout(mb, &m, 10000));
        ASSERT_GE(m.sender, 0);
        ASSERT_LT(m.sender, kSenders);
        EXPECT_EQ(next[static_cast<std::size_t>(m.sender)]++, m.sequence);
    }
    for (auto& t : senders) {
        t.join();
    }
    EXPECT_EQ(0, oshMailCount(mb));
}

TEST_F(MailboxTest, SupervisionWarnsOnceAboveTheLimitAndAgainBelowIt) {
    oshSetMailboxSupervision(true);
    OSH_Mailbox mb = create(20, "Watched");
    for (int v = 1; v <= 19; ++v) {
        ASSERT_TRUE(oshSendMail(mb, &v));
    }
    EXPECT_EQ(0, asserts.count()); // 18 waiting is not more than the limit of 18
    int v = 20;
    ASSERT_TRUE(oshSendMail(mb, &v));
    ASSERT_EQ(3, asserts.count());
    const auto reports = asserts.reports();
    EXPECT_NE(std::string::npos, reports[0].first.find("Mailbox limit exceeded"));
    EXPECT_NE(std::string::npos, reports[1].first.find("Watched"));
    EXPECT_EQ(19, oshMailMaxCount(mb));

    int got = 0;
    ASSERT_TRUE(oshReceiveMail(mb, &got)); // 19 waiting
    ASSERT_TRUE(oshSendMail(mb, &got));    // full again: no second warning
    EXPECT_EQ(3, asserts.count());
    ASSERT_TRUE(oshReceiveMail(mb, &got)); // 19
    EXPECT_EQ(3, asserts.count());
    ASSERT_TRUE(oshReceiveMail(mb, &got)); // 18: below
    ASSERT_EQ(6, asserts.count());
    EXPECT_NE(std::string::npos, asserts.reports()[3].first.find("Mailbox is below limit"));
    // The mail was queued in spite of the warnings.
    EXPECT_EQ(18, oshMailCount(mb));
}

TEST_F(MailboxTest, WithoutSupervisionNoHighestFillIsKept) {
    OSH_Mailbox mb = create(5);
    for (int v = 0; v < 5; ++v) {
        ASSERT_TRUE(oshSendMail(mb, &v));
    }
    EXPECT_EQ(0, oshMailMaxCount(mb));
    EXPECT_EQ(5, oshMailboxCapacity(mb));
    EXPECT_EQ(0, asserts.count());
}

TEST_F(MailboxTest, NamesAndStatusLines) {
    OSH_Mailbox first;
    for (int i = 0; i < 4; ++i) {
        oshCreateMailbox(first, 4, 2, ("Named" + std::to_string(i)).c_str());
    }
    OSH_Mailbox fifth = create(2);
    EXPECT_STREQ("NMB4", fifth.mailbox->name());
    OSH_Mailbox named;
    oshCreateNamedMailbox(named, 4, 2, "Fallback", nullptr);
    EXPECT_STREQ("Fallback", named.mailbox->name());
    oshCreateNamedMailbox(named, 4, 2, "Fallback", "Given");
    EXPECT_STREQ("Given", named.mailbox->name());
    zeb::os::MailBox owned(4, 2, nullptr, 9, "Owner");
    EXPECT_STREQ("MB_Owner", owned.name());

    oshSetMailboxSupervision(true);
    OSH_Mailbox db = create(20, "DataBaseMbx");
    for (int v = 0; v < 4; ++v) {
        ASSERT_TRUE(oshSendMail(db, &v));
    }
    char line[100];
    db.mailbox->statusLine(line, sizeof line);
    EXPECT_EQ(std::string(30, ' ') + " : DataBaseMbx          Max :    3 of   20\n", line);
    EXPECT_EQ(0, asserts.count());
}

TEST_F(MailboxTest, StatusTextSkipsLinesThatDoNotFit) {
    create(2, "One");
    create(2, "Two");
    char line[100];
    OSH_Mailbox probe = create(2, "Three");
    probe.mailbox->statusLine(line, sizeof line);
    const int lineLength = static_cast<int>(std::strlen(line));
    char buffer[400];
    EXPECT_EQ(3, oshMailboxesText(buffer, sizeof buffer));
    EXPECT_EQ(3 * lineLength, static_cast<int>(std::strlen(buffer)));
    EXPECT_EQ(3, oshMailboxesText(buffer, 2 * lineLength + 1));
    EXPECT_EQ(2 * lineLength, static_cast<int>(std::strlen(buffer)));
    EXPECT_EQ(3, oshMailboxesText(buffer, 2 * lineLength));
    EXPECT_EQ(lineLength, static_cast<int>(std::strlen(buffer)));
    EXPECT_NE(nullptr, std::strstr(buffer, "One"));
}

TEST_F(MailboxTest, NullMailboxAndNullMailAreReported) {
    OSH_Mailbox none;
    int v = 1;
    EXPECT_FALSE(oshSendMail(none, &v));
    EXPECT_FALSE(oshTryReceiveMail(none, &v));
    EXPECT_EQ(0, oshMailCount(none));
    EXPECT_EQ(0, oshMailboxCapacity(none));
    EXPECT_EQ(4, asserts.count());
    OSH_Mailbox mb = create(2);
    EXPECT_FALSE(oshTrySendMail(mb, nullptr));
    EXPECT_EQ(5, asserts.count());
    EXPECT_EQ(0, oshMailCount(mb));
}

TEST_F(MailboxTest, TheTableHoldsThreeHundredMailboxes) {
    for (int i = 0; i < OSH_MAX_MAILBOXES; ++i) {
        OSH_Mailbox mb = create(1);
        ASSERT_NE(nullptr, mb.mailbox);
    }
    EXPECT_EQ(0, asserts.count());
    OSH_Mailbox over;
    oshCreateMailbox(over, 4, 1, "Over");
    EXPECT_EQ(nullptr, over.mailbox);
    EXPECT_EQ(1, asserts.count());
    EXPECT_EQ(OSH_MAX_MAILBOXES, oshMailboxCount());
}

} // namespace
