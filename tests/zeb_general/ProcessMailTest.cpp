#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "Base/Hw/Posix/Mailbox.h"
#include "Base/Hw/Posix/OsShell.h"
#include "Base/ZEBGeneral/Source/CanToProcessMapper.h"
#include "Base/ZEBGeneral/Source/Exception/IExceptionHandler.h"
#include "Base/ZEBGeneral/Source/Exception/SafetyActuationConfiguration.h"
#include "Base/ZEBGeneral/Source/Exception/ThreadInfo.h"
#include "Base/ZEBGeneral/Source/Message.h"
#include "Base/ZEBGeneral/Source/OwnNode.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"
#include "Base/ZEBGeneral/Source/ZEBProcess.h"
#include "ZebGeneralTestSupport.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kBound = 5s;

// A mail kind with one number, so that the order of arrival shows.
class NumberMail : public Message {
public:
    static constexpr std::int32_t kId = 4711;
    explicit NumberMail(std::int32_t n = 0, std::int32_t id = kId) : Message(id), number(n) {}
    void pack(ZEBMail& mail) override { mail.writeInt32(number); }
    void unpack(ZEBMail& mail) override { number = mail.readInt32(); }
    std::int32_t number;
};

std::int32_t numberOf(ZEBMail& mail) {
    NumberMail m;
    m.fromMail(mail);
    return m.number;
}

// A process whose body is given by the test. Processes live until the program ends (the
// registries keep pointers to them), so the tests create them on the heap and keep them.
class BodyProcess : public ZEBProcess {
public:
    BodyProcess(std::int32_t pid, std::int32_t slots, const char* name,
                std::function<void(BodyProcess&)> body)
        : ZEBProcess(pid, 20, 16384, slots, name), m_body(std::move(body)) {}
    BodyProcess(std::int32_t pid, std::int32_t instance, std::int32_t slots, const char* name,
                std::function<void(BodyProcess&)> body)
        : ZEBProcess(pid, instance, 20, 16384, slots, name), m_body(std::move(body)) {}
    void run() override {
        m_body(*this);
        m_done.set_value();
    }
    bool waitDone() { return m_doneFuture.wait_for(kBound) == std::future_status::ready; }

private:
    std::function<void(BodyProcess&)> m_body;
    std::promise<void> m_done;
    std::future<void> m_doneFuture = m_done.get_future();
};

// A process built on a given configuration (the protected form).
class ConfiguredProcess : public ZEBProcessBase {
public:
    ConfiguredProcess(std::int32_t pid, std::int32_t slots, zeb::exception::IExceptionHandler* handler,
                      const zeb::exception::ISafetyActuationConfiguration& configuration,
                      std::function<void()> body)
        : ZEBProcessBase(pid, 20, 16384, slots, "Configured", handler, configuration),
          m_body(std::move(body)) {}
    void run() override { m_body(); }

private:
    std::function<void()> m_body;
};

class RecordingHandler : public zeb::exception::IExceptionHandler {
public:
    void handleException(const zeb::exception::ThreadInfo& info, const std::exception& e) override {
        text = std::string(info.name().text()) + "|" + e.what() + "|" + info.identText().text();
        called.set_value();
    }
    void handleUnknownException(const zeb::exception::ThreadInfo& info) override {
        text = std::string(info.name().text()) + "|unknown";
        called.set_value();
    }
    std::string text;
    std::promise<void> called;
};

class ProcessMailTest : public ::testing::Test {
protected:
    void SetUp() override { prepareNode(); }
    // Every process created here is let run, as on a node; a thread left at the start gate
    // would keep the program from ending.
    void TearDown() override { oshStartAllProcesses(); }
};

template <class F> bool eventually(F condition) {
    auto end = std::chrono::steady_clock::now() + kBound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

} // namespace

TEST_F(ProcessMailTest, ThreeProcessesExchangeMailInEveryMode) {
    AssertRecorder asserts;
    const std::int32_t idA = knownTestProcessId(-5301);
    const std::int32_t idB = knownTestProcessId(-5302);
    const std::int32_t idC = knownTestProcessId(-5303);
    const ProcessIdent a(idA, 0, ownNodeNumber());
    const ProcessIdent b(idB, 0, ownNodeNumber());
    const ProcessIdent c(idC, 0, ownNodeNumber());

    std::promise<void> aSent, bFull, bMayRead;
    auto aSentF = aSent.get_future();
    auto bFullF = bFull.get_future();
    auto bMayReadF = bMayRead.get_future().share();

    struct Results {
        bool tryWhenFull = true, timeoutWhenFull = true, tryUrgentWhenFull = true,
             urgentTimeoutWhenFull = true;
        bool tryWhenFree = false;
        std::vector<std::int32_t> bOrder, cOrder;
        bool bEmptyPoll = true, bTimedEmpty = true;
        ProcessIdent bSender, bReceiver;
        std::int32_t bLength = -1, bMsgId = 0;
    } r;

    BodyProcess& procA = *new BodyProcess(idA, 4, "MailProcA", [&](BodyProcess& self) {
        // B holds two mails: ordinary 1, 2 fill it; no mode may hang on the full box.
        NumberMail m1(1), m2(2), m3(3), m4(4);
        self.sendMail(b, m1);
        r.tryWhenFree = self.trySendMail(b, m2);
        r.tryWhenFull = self.trySendMail(b, m3);
        r.tryUrgentWhenFull = self.trySendUrgentMail(b, m3);
        r.timeoutWhenFull = self.sendMailTimeout(b, m3, 30);
        r.urgentTimeoutWhenFull = self.sendUrgentMailTimeout(b, m3, 30);
        bFull.set_value();
        // C: ordinary 10, 11, urgent 20, timed urgent 21, timed ordinary 12: urgent ones
        // come first, the last urgent first of all.
        NumberMail n10(10), n11(11), n20(20), n21(21), n12(12);
        self.sendMail(c, n10);
        self.trySendMail(c, n11);
        self.sendUrgentMail(c, n20);
        self.sendUrgentMailTimeout(c, n21, 1000);
        self.sendMailTimeout(c, n12, 1000);
        aSent.set_value();
    });
    BodyProcess& procB = *new BodyProcess(idB, 2, "MailProcB", [&](BodyProcess& self) {
        if (bMayReadF.wait_for(kBound) != std::future_status::ready) {
            return;
        }
        ZEBMail mail;
        while (self.pollMail(mail)) {
            if (r.bOrder.empty()) {
                r.bSender = mail.getSender();
                r.bReceiver = mail.getReceiver();
                r.bLength = mail.getLength();
                r.bMsgId = mail.getMsgId();
            }
            r.bOrder.push_back(numberOf(mail));
        }
        r.bEmptyPoll = self.pollMail(mail);
        r.bTimedEmpty = self.waitMailTimeout(mail, 20);
    });
    BodyProcess& procC = *new BodyProcess(idC, 8, "MailProcC", [&](BodyProcess& self) {
        if (aSentF.wait_for(kBound) != std::future_status::ready) {
            return;
        }
        for (int i = 0; i < 5; ++i) {
            ZEBMail mail;
            if (!self.waitMailTimeout(mail, 1000)) {
                break;
            }
            r.cOrder.push_back(numberOf(mail));
        }
    });

    // Created suspended: nothing has run yet, and the idents are registered.
    EXPECT_EQ(bFullF.wait_for(50ms), std::future_status::timeout);
    EXPECT_EQ(findProcess(a), &procA);
    EXPECT_TRUE(MailServer::instance()->isRegistered(b));

    oshStartAllProcesses();
    ASSERT_EQ(bFullF.wait_for(kBound), std::future_status::ready);
    bMayRead.set_value();
    ASSERT_TRUE(procA.waitDone());
    ASSERT_TRUE(procB.waitDone());
    ASSERT_TRUE(procC.waitDone());

    EXPECT_TRUE(r.tryWhenFree);
    EXPECT_FALSE(r.tryWhenFull);
    EXPECT_FALSE(r.tryUrgentWhenFull);
    EXPECT_FALSE(r.timeoutWhenFull);
    EXPECT_FALSE(r.urgentTimeoutWhenFull);
    EXPECT_EQ(r.bOrder, (std::vector<std::int32_t>{1, 2}));
    EXPECT_FALSE(r.bEmptyPoll);
    EXPECT_FALSE(r.bTimedEmpty);
    EXPECT_EQ(r.bSender, a);
    EXPECT_EQ(r.bReceiver, b);
    EXPECT_EQ(r.bLength, 4);
    EXPECT_EQ(r.bMsgId, NumberMail::kId);
    EXPECT_EQ(r.cOrder, (std::vector<std::int32_t>{21, 20, 10, 11, 12}));
    EXPECT_EQ(asserts.size(), 0u);

    // The OS layer's listings name the processes and their mailboxes.
    char list[16384];
    oshProcessListText(list, sizeof list, false);
    char line[200];
    std::snprintf(line, sizeof line, "%3d: Name: %s Priority: %ld Id: ", procB.processIndex(), "MailProcB",
                  20L);
    EXPECT_NE(std::string(list).find(line), std::string::npos) << list;
    char boxes[32768];
    oshMailboxesText(boxes, sizeof boxes);
    std::snprintf(line, sizeof line, "%30s : %-20s Max : %4d of %4d\n", "", "MailProcB", 0, 2);
    EXPECT_NE(std::string(boxes).find(line), std::string::npos) << boxes;
}

TEST_F(ProcessMailTest, FormAProcessesShareTheNoProcessIdent) {
    struct Idle : ZEBProcess {
        Idle() : ZEBProcess(10, 8192, nullptr) {}
        void run() override {}
    };
    auto* first = new Idle();
    EXPECT_EQ(first->processIdent(), ProcessIdent(-2, 0, ownNodeNumber()));
    EXPECT_STREQ(first->name().text(), "NoName");
    EXPECT_EQ(first->mailbox().mailbox, nullptr);
    EXPECT_EQ(findProcess(ProcessIdent()), first);
    EXPECT_FALSE(MailServer::instance()->isRegistered(ProcessIdent()));
    auto* second = new Idle();
    EXPECT_EQ(findProcess(ProcessIdent()), second);
}

TEST_F(ProcessMailTest, FormCWithoutSlotsIsRegisteredWithoutMailbox) {
    AssertRecorder asserts;
    const std::int32_t id = knownTestProcessId(-5311);
    BodyProcess& none = *new BodyProcess(id, 0, "NoBox", [](BodyProcess&) {});
    EXPECT_EQ(none.mailbox().mailbox, nullptr);
    EXPECT_TRUE(MailServer::instance()->isRegistered(none.processIdent()));
    ZEBMail mail;
    EXPECT_FALSE(MailServer::instance()->trySendMail(none.processIdent(), mail));
    EXPECT_EQ(asserts.size(), 1u);
}

TEST_F(ProcessMailTest, FormBCarriesItsInstance) {
    const std::int32_t id = knownTestProcessId(-5312);
    BodyProcess& one = *new BodyProcess(id, 1, 2, "Inst1", [](BodyProcess&) {});
    BodyProcess& two = *new BodyProcess(id, 2, 2, "Inst2", [](BodyProcess&) {});
    EXPECT_EQ(one.processIdent(), ProcessIdent(id, 1, ownNodeNumber()));
    EXPECT_EQ(findProcess(ProcessIdent(id, 2, ownNodeNumber())), &two);
    NumberMail m(5);
    EXPECT_TRUE(one.trySendMail(two.processIdent(), m));
    EXPECT_EQ(oshMailCount(two.mailbox()), 1);
    EXPECT_EQ(oshMailCount(one.mailbox()), 0);
}

TEST_F(ProcessMailTest, ProtectedProcessReportsItsErrorAndThenDrainsItsMailbox) {
    const std::int32_t id = knownTestProcessId(-5321);
    RecordingHandler handler;
    auto called = handler.called.get_future();
    zeb::exception::SafetyActuationConfiguration config(true, true);
    auto* process = new ConfiguredProcess(id, 3, &handler, config, [] { throw std::runtime_error("boom"); });
    EXPECT_TRUE(process->isProtected());
    NumberMail m(1);
    ZEBMail mail;
    m.toMail(mail);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(MailServer::instance()->trySendMail(process->processIdent(), mail));
    }
    oshStartAllProcesses();
    ASSERT_EQ(called.wait_for(kBound), std::future_status::ready);
    char ident[64];
    std::snprintf(ident, sizeof ident, "PId=%d HwU=%d Inst=0", id, ownNodeNumber());
    EXPECT_EQ(handler.text, std::string("Configured|boom|") + ident);
    // idleForever takes and drops every mail.
    EXPECT_TRUE(eventually([&] { return oshMailCount(process->mailbox()) == 0; }));
    ASSERT_TRUE(MailServer::instance()->trySendMail(process->processIdent(), mail));
    EXPECT_TRUE(eventually([&] { return oshMailCount(process->mailbox()) == 0; }));
}

TEST_F(ProcessMailTest, DefaultHandlerReportsTheErrorNameAndIdent) {
    AssertRecorder asserts;
    const std::int32_t id = knownTestProcessId(-5322);
    zeb::exception::SafetyActuationConfiguration config(true, true);
    std::promise<void> threw;
    auto threwF = threw.get_future();
    new ConfiguredProcess(id, 1, nullptr, config, [&] {
        threw.set_value();
        throw std::runtime_error("bad value");
    });
    oshStartAllProcesses();
    ASSERT_EQ(threwF.wait_for(kBound), std::future_status::ready);
    char pid[80];
    std::snprintf(pid, sizeof pid, "PID: PId=%d HwU=%d Inst=0", id, ownNodeNumber());
    const std::string pidReport = std::string("(") + pid + ")";
    auto hasPid = [&] {
        for (const std::string& n : asserts.names()) {
            if (n.find(pidReport) != std::string::npos) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(eventually(hasPid));
    // The error, then the thread's name, then its ident, one after the other.
    auto names = asserts.names();
    std::size_t i = 0;
    while (i < names.size() && names[i].find("(StdE: bad value )") == std::string::npos) {
        ++i;
    }
    ASSERT_LE(i + 3, names.size());
    EXPECT_NE(names[i + 1].find("(Name: Configured)"), std::string::npos) << names[i + 1];
    EXPECT_NE(names[i + 2].find(pidReport), std::string::npos) << names[i + 2];
}

TEST_F(ProcessMailTest, PublishMailSkipsTheExcludedAndTheUnsubscribed) {
    AssertRecorder asserts;
    const std::int32_t msgId = 901;
    auto noop = [](BodyProcess&) {};
    BodyProcess& s1 = *new BodyProcess(knownTestProcessId(-5331), 4, "Pub1", noop);
    BodyProcess& s2 = *new BodyProcess(knownTestProcessId(-5332), 4, "Pub2", noop);
    BodyProcess& excluded = *new BodyProcess(knownTestProcessId(-5333), 4, "Pub3", noop);
    BodyProcess& other = *new BodyProcess(knownTestProcessId(-5334), 4, "Pub4", noop);
    s1.subscribeMail(msgId);
    s2.subscribeMail(msgId);
    s2.subscribeMail(msgId); // duplicates are kept but deliver once
    excluded.subscribeMail(msgId);
    other.subscribeMail(msgId + 1);

    NumberMail m(42, msgId);
    EXPECT_TRUE(publishMail(excluded.processIdent(), m));
    EXPECT_EQ(oshMailCount(s1.mailbox()), 1);
    EXPECT_EQ(oshMailCount(s2.mailbox()), 1);
    EXPECT_EQ(oshMailCount(excluded.mailbox()), 0);
    EXPECT_EQ(oshMailCount(other.mailbox()), 0);
    ZEBMail got;
    ASSERT_TRUE(s1.pollMail(got));
    // The sender fields carry the receiver's own ident.
    EXPECT_EQ(got.getSender(), s1.processIdent());
    EXPECT_EQ(got.getMsgId(), msgId);
    EXPECT_EQ(numberOf(got), 42);
    EXPECT_EQ(asserts.size(), 0u);
}

TEST_F(ProcessMailTest, PublishMailSendsAgainOnlyToTheReceiverThatWasFull) {
    AssertRecorder asserts;
    const std::int32_t msgId = 902;
    auto noop = [](BodyProcess&) {};
    BodyProcess& full = *new BodyProcess(knownTestProcessId(-5341), 1, "PubFull", noop);
    BodyProcess& open = *new BodyProcess(knownTestProcessId(-5342), 8, "PubOpen", noop);
    full.subscribeMail(msgId);
    open.subscribeMail(msgId);
    NumberMail filler(0);
    ASSERT_TRUE(open.trySendMail(full.processIdent(), filler));

    // Bounded: three more rounds, then the refusing receiver is reported.
    NumberMail m(7, msgId);
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(publishMail(ProcessIdent(-99999, 0, 0), m, 3));
    EXPECT_GE(std::chrono::steady_clock::now() - t0, 250ms);
    EXPECT_EQ(oshMailCount(open.mailbox()), 1); // once, not once per round
    EXPECT_TRUE(asserts.has("ZEBProcess.cpp(-5341)"));

    // Unbounded enough: the full one takes it as soon as its owner makes room.
    ZEBMail mail;
    ASSERT_TRUE(open.pollMail(mail));
    auto published =
        std::async(std::launch::async, [&] { return publishMail(ProcessIdent(-99999, 0, 0), m); });
    ASSERT_TRUE(open.waitMailTimeout(mail, 5000));
    EXPECT_EQ(numberOf(mail), 7);
    ASSERT_TRUE(full.pollMail(mail)); // the filler makes room
    EXPECT_EQ(numberOf(mail), 0);
    ASSERT_TRUE(full.waitMailTimeout(mail, 5000));
    EXPECT_EQ(numberOf(mail), 7);
    ASSERT_EQ(published.wait_for(kBound), std::future_status::ready);
    EXPECT_TRUE(published.get());
    EXPECT_FALSE(open.pollMail(mail)); // no second copy
    EXPECT_FALSE(full.pollMail(mail));
}

TEST_F(ProcessMailTest, SubscribeCanMailWithoutMapperIsReportedAndRegistersNothing) {
    if (canToProcessMapper() != nullptr) {
        GTEST_SKIP() << "a mapper exists in this program";
    }
    AssertRecorder asserts;
    const std::int32_t id = knownTestProcessId(-5351);
    BodyProcess& process = *new BodyProcess(id, 1, "CanSub", [](BodyProcess&) {});
    CanIdentity identity;
    identity.functionCode = 3;
    process.subscribeCanMail(identity);
    EXPECT_EQ(asserts.size(), 1u);
    EXPECT_EQ(canToProcessMapper(), nullptr);
}
