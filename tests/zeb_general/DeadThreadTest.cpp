#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Base/Hw/Posix/Mailbox.h"
#include "Base/Hw/Posix/OsShell.h"
#include "Base/ZEBGeneral/Source/Exception/DeadThreadEvent.h"
#include "Base/ZEBGeneral/Source/Exception/DeadThreadMail.h"
#include "Base/ZEBGeneral/Source/Exception/DefaultExceptionHandler.h"
#include "Base/ZEBGeneral/Source/Exception/DisableOutputMail.h"
#include "Base/ZEBGeneral/Source/Exception/GlobalSafetyActuationConfigurationProvider.h"
#include "Base/ZEBGeneral/Source/MailServer.h"
#include "Base/ZEBGeneral/Source/OwnNode.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"
#include "Base/ZEBGeneral/Source/ZEBProcess.h"
#include "Base/ZEBGeneral/Source/event/SystemEventRegistry.h"
#include "Base/ZEBGeneral/Source/thread/ZEBWorkerThread.h"
#include "EventRegistryFakes.h"
#include "ThreadTestSupport.h"
#include "ZebGeneralTestSupport.h"

using namespace threadtest;
using zeb::exception::GlobalSafetyActuationConfigurationProvider;

namespace {

// The run state as the node start-up would keep it, with the number of dead-thread mails
// the watched subscriber held at the moment it was set.
std::atomic<std::int32_t> g_runState{0};
std::atomic<int> g_mailsWhenRunStateSet{-1};
OSH_Mailbox g_watchedMailbox;

void recordRunState(std::int32_t state) {
    g_mailsWhenRunStateSet = g_watchedMailbox.mailbox != nullptr ? oshMailCount(g_watchedMailbox) : -1;
    g_runState = state;
}

// A process that subscribed to the dead-thread mail and leaves its mailbox to the test
// until the gate opens.
class Subscriber : public ZEBProcess {
public:
    Subscriber(std::int32_t pid, std::int32_t slots, const char* name, Gate& release)
        : ZEBProcess(pid, 20, 16384, slots, name), m_release(release) {
        subscribeMail(zeb::exception::DeadThreadMail::kMessageId);
    }
    void run() override { m_release.wait(); }

private:
    Gate& m_release;
};

template <class F> bool eventually(F condition) {
    const auto end = std::chrono::steady_clock::now() + kBound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

struct DeadThreadTest : ::testing::Test {
    void SetUp() override {
        prepareNode();
        auto& provider = GlobalSafetyActuationConfigurationProvider::instance();
        provider.resetForTest();
        // Protected threads: an escaping exception goes to the default handler.
        provider.setConfiguration(zeb::exception::SafetyActuationConfiguration(true, true));
        zeb::events::SystemEventRegistry::resetForTest();
        factory = std::make_shared<registryfakes::FakeRegistryFactory>();
        zeb::events::SystemEventRegistry::initialize(factory);
        g_runState = 0;
        g_mailsWhenRunStateSet = -1;
        zeb::exception::setRunStateSetter(&recordRunState);
    }
    void TearDown() override {
        release.open();
        zeb::exception::setRunStateSetter(nullptr);
        g_watchedMailbox = OSH_Mailbox{};
        GlobalSafetyActuationConfigurationProvider::instance().resetForTest();
        zeb::events::SystemEventRegistry::resetForTest();
    }

    // A registered mailbox standing in for the safety-actuation process.
    OSH_Mailbox safetyStandIn(std::int32_t pid) {
        const ProcessIdent ident(knownTestProcessId(pid), 0, ownNodeNumber());
        OSH_Mailbox box;
        oshCreateMailbox(box, ZEBMail::mailSize(), 4, nullptr);
        MailServer::instance()->registerMailBox(ident, box);
        GlobalSafetyActuationConfigurationProvider::instance().setSafetyProcess(ident);
        return box;
    }

    bool reportsSeen(const std::string& last) {
        return eventually([&] { return recorder.has("DefaultExceptionHandler.cpp(" + last + ")"); });
    }

    std::shared_ptr<registryfakes::FakeRegistryFactory> factory;
    AssertRecorder recorder;
    // The subscribers' threads outlive the test: their gate must too.
    Gate& release = *new Gate();
};

} // namespace

TEST_F(DeadThreadTest, ThrowingRunnableDisablesOutputsAnnouncesTheDeadThreadAndReports) {
    OSH_Mailbox safety = safetyStandIn(-5621);
    auto* subscriber = new Subscriber(knownTestProcessId(-5622), 4, "DeadThreadWatcher", release);
    g_watchedMailbox = subscriber->mailbox();
    auto* worker = new zeb::thread::ZEBWorkerThread(20, 16384, "DyingWorker");
    oshStartAllProcesses();

    CompletionRecorder completions;
    FunctionRunnable failing([] { throw std::runtime_error("boom"); });
    worker->execute(&failing, &completions);

    // The outputs are switched off first: an empty mail of id -27 at the safety process.
    ZEBMail disable;
    ASSERT_TRUE(oshReceiveMailTimeout(safety, disable.image(), 5000));
    EXPECT_EQ(disable.getMsgId(), zeb::exception::DisableOutputMail::kMessageId);
    EXPECT_EQ(disable.getLength(), 0);

    // The event on the registry's own dispatcher.
    ASSERT_TRUE(eventually([&] { return factory->created != nullptr; }));
    ASSERT_TRUE(factory->created.load()->own.waitForCount(1));
    auto* dead =
        dynamic_cast<zeb::exception::DeadThreadEvent*>(factory->created.load()->own.events()[0].get());
    ASSERT_NE(dead, nullptr);
    EXPECT_EQ(dead->getThreadInfo().name(), ZEBString("DyingWorker"));
    EXPECT_EQ(dead->getThreadInfo().ident().processId(), -2);

    // The mail to the subscriber: identity words, then the name with its zero.
    ZEBMail mail;
    ASSERT_TRUE(oshReceiveMailTimeout(subscriber->mailbox(), mail.image(), 5000));
    EXPECT_EQ(mail.getMsgId(), -26);
    const std::int32_t node = ownNodeNumber();
    std::vector<std::uint8_t> expected = {0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        expected.push_back(static_cast<std::uint8_t>((static_cast<std::uint32_t>(node) >> (8 * i)) & 0xFF));
    }
    for (const char* c = "DyingWorker"; *c != 0; ++c) {
        expected.push_back(static_cast<std::uint8_t>(*c));
    }
    expected.push_back(0);
    ASSERT_EQ(mail.getLength(), static_cast<std::int32_t>(expected.size()));
    EXPECT_EQ(std::vector<std::uint8_t>(mail.body(), mail.body() + expected.size()), expected);

    // Run state 12, then the three report lines in order.
    ASSERT_TRUE(reportsSeen("PID: PId=-2 HwU=" + std::to_string(node) + " Inst=0"));
    EXPECT_EQ(g_runState.load(), 12);
    const std::vector<std::string> names = recorder.names();
    auto at = [&](const std::string& text) {
        return std::find(names.begin(), names.end(), "DefaultExceptionHandler.cpp(" + text + ")") -
               names.begin();
    };
    EXPECT_LT(at("StdE: boom "), at("Name: DyingWorker"));
    EXPECT_LT(at("Name: DyingWorker"), at("PID: PId=-2 HwU=" + std::to_string(node) + " Inst=0"));

    // The thread is dead: it stays busy and reports no completion.
    EXPECT_TRUE(worker->isBusy());
    EXPECT_TRUE(completions.snapshot().empty());
    FunctionRunnable next([] {});
    EXPECT_THROW(worker->execute(&next, &completions), zeb::exception::IllegalStateException);
}

TEST_F(DeadThreadTest, UnknownExceptionWithoutSafetyProcessStillAnnouncesAndSetsRunState) {
    auto* subscriber = new Subscriber(knownTestProcessId(-5623), 4, "DeadThreadWatcher2", release);
    auto* worker = new zeb::thread::ZEBWorkerThread(20, 16384, "DyingWorker2");
    oshStartAllProcesses();
    FunctionRunnable failing([] { throw 42; });
    worker->execute(&failing, nullptr);

    ASSERT_TRUE(reportsSeen("PID: PId=-2 HwU=" + std::to_string(ownNodeNumber()) + " Inst=0"));
    EXPECT_TRUE(recorder.has("DefaultExceptionHandler.cpp(Unknown exception: )"));
    EXPECT_TRUE(recorder.has("DefaultExceptionHandler.cpp(Name: DyingWorker2)"));
    EXPECT_EQ(recorder.countStartingWith("DefaultExceptionHandler.cpp(StdE"), 0);
    EXPECT_EQ(g_runState.load(), 12);
    ASSERT_NE(factory->created.load(), nullptr);
    EXPECT_EQ(factory->created.load()->own.events().size(), 1u);
    ZEBMail mail;
    EXPECT_TRUE(oshTryReceiveMail(subscriber->mailbox(), mail.image()));
    EXPECT_EQ(mail.getMsgId(), -26);
}

TEST_F(DeadThreadTest, FullSubscriberMailboxDelaysNeitherRunStateNorTheEndOfTheReport) {
    // One subscriber never reads and its only slot is taken; the other reads normally.
    auto* stuck = new Subscriber(knownTestProcessId(-5624), 1, "StuckWatcher", release);
    auto* watcher = new Subscriber(knownTestProcessId(-5625), 4, "GoodWatcher", release);
    ZEBMail filler;
    ASSERT_TRUE(oshTrySendMail(stuck->mailbox(), filler.image()));
    g_watchedMailbox = watcher->mailbox();
    auto* worker = new zeb::thread::ZEBWorkerThread(20, 16384, "DyingWorker3");
    oshStartAllProcesses();
    FunctionRunnable failing([] { throw std::runtime_error("late"); });
    worker->execute(&failing, nullptr);

    // The report ends within the bound although one mailbox stays full...
    ASSERT_TRUE(reportsSeen("PID: PId=-2 HwU=" + std::to_string(ownNodeNumber()) + " Inst=0"));
    // ...the run state was set before any dead-thread mail went out...
    EXPECT_EQ(g_runState.load(), 12);
    EXPECT_EQ(g_mailsWhenRunStateSet.load(), 0);
    // ...the reading subscriber got exactly one copy, not one per retry round...
    EXPECT_EQ(oshMailCount(watcher->mailbox()), 1);
    // ...and the one that never took it is reported.
    EXPECT_TRUE(recorder.has("ZEBProcess.cpp(-5624)"));
}

TEST(DeadThreadMailTest, BodyIsIdentityThenNameAndTooLongNamesTravelEmpty) {
    AssertRecorder recorder;
    zeb::exception::DeadThreadMail out(3, 7, -11, ZEBString("IoProcess"));
    ZEBMail mail;
    out.toMail(mail);
    EXPECT_EQ(mail.getMsgId(), -26);
    EXPECT_EQ(mail.getPosition(), 12 + 10);
    const std::uint8_t head[12] = {0xF5, 0xFF, 0xFF, 0xFF, 7, 0, 0, 0, 3, 0, 0, 0};
    EXPECT_EQ(std::memcmp(mail.body(), head, 12), 0);
    zeb::exception::DeadThreadMail in;
    in.fromMail(mail);
    EXPECT_EQ(in.threadIdent(), ProcessIdent(-11, 7, 3));
    EXPECT_EQ(in.threadName(), ZEBString("IoProcess"));

    // 188 bytes are left after the identity: 187 characters fit, 188 do not.
    for (int length : {187, 188}) {
        recorder.clear();
        zeb::exception::DeadThreadMail big(1, 0, 5,
                                           ZEBString(std::string(static_cast<std::size_t>(length), 'x')));
        ZEBMail bigMail;
        big.toMail(bigMail);
        zeb::exception::DeadThreadMail back;
        back.fromMail(bigMail);
        EXPECT_EQ(back.threadName().length(), length == 187 ? 187 : 0) << length;
        EXPECT_EQ(recorder.size(), length == 187 ? 0u : 1u) << length;
    }

    zeb::exception::DisableOutputMail disable;
    ZEBMail empty;
    disable.toMail(empty);
    EXPECT_EQ(empty.getMsgId(), -27);
    EXPECT_EQ(empty.getPosition(), 0);
}
