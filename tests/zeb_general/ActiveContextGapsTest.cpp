#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/memory/BufferMemoryDevice.h"
#include "Base/ZEBGeneral/Source/GlobalDataBaseFactory.h"
#include "Base/ZEBGeneral/Source/IZEBDataBase.h"
#include "Base/ZEBGeneral/Source/activecxt/ACDatapointServer.h"
#include "Base/ZEBGeneral/Source/activecxt/ACEventService.h"
#include "Base/ZEBGeneral/Source/activecxt/ActiveContext.h"
#include "Base/ZEBGeneral/Source/activecxt/ThisActiveContextStartedEvent.h"
#include "Base/ZEBGeneral/Source/datapoint/DbDatapointConfig.h"
#include "Base/ZEBGeneral/Source/datapoint/DbDatapointServer.h"
#include "Base/ZEBGeneral/Source/datapoint/MultiDatapointServer.h"
#include "Base/ZEBGeneral/Source/event/EventDispatcherProxyFactory.h"
#include "Base/ZEBGeneral/Source/event/EventDispatcherRegistry.h"
#include "Base/ZEBGeneral/Source/event/EventHandler.h"
#include "Base/ZEBGeneral/Source/mail/IMailService.h"
#include "Base/ZEBGeneral/Source/thread/ZEBWorkerThread.h"
#include "ArchiveTestSupport.h"
#include "ContextThreadSupport.h"
#include "ZebGeneralTestSupport.h"
#include "tests/support/DataBaseTestSupport.h"
#include "tests/support/FakeContextParts.h"
#include "tests/support/OsShellForTests.h"

namespace {

using zeb::activecxt::ActiveContext;
using zeb::events::Event;
using zeb::events::EventPtr;
using zeb::test::readPointer;
using zeb::test::writePointer;

class Tick : public Event {
public:
    Tick() = default;
    Tick(const Tick&) = default;
    ZEB_EVENT_CHAIN(Tick, Event)
};

// Notes what reaches the context and on which thread, and lets the test wait for it.
class ThreadNoter : public zeb::events::EventHandler<
                        zeb::util::TypeList<Tick, zeb::activecxt::ThisActiveContextStartedEvent>> {
public:
    explicit ThreadNoter(zeb::thread::IThread& thread) : m_thread(thread) {}
    void handle(const Tick&) override { note("tick"); }
    void handle(const zeb::activecxt::ThisActiveContextStartedEvent&) override { note("started"); }
    bool waitFor(std::size_t n) { return m_journal.waitForCount(n); }
    std::vector<std::string> seen() { return m_journal.entries(); }

private:
    void note(const std::string& what) {
        m_journal.note(what + (m_thread.isCurrentThread() ? "@own" : "@foreign"));
    }
    zeb::thread::IThread& m_thread;
    ctxtest::Journal m_journal;
};

std::int32_t freshProcessId() {
    static std::atomic<std::int32_t> next{-5900};
    return knownTestProcessId(next--);
}

TEST(ContextOnCallersThread, ServesItsQueueOnThatThreadAndLeavesTheThreadToTheCaller) {
    prepareNode();
    const std::int32_t pid = freshProcessId();
    // Contexts and threads live as long as the program.
    auto* pThread = new zeb::thread::ZEBWorkerThread(pid, 0, 20, 16384, 50, "CallersThreadContext");
    {
        // A context that is never started gives the thread back when it goes.
        ActiveContext first(*pThread);
        EXPECT_EQ(std::string("CallersThreadContext"), first.getName().text());
    }
    auto* p = new ActiveContext(*pThread);
    EXPECT_EQ(pThread, p->thread());
    EXPECT_EQ(std::string("CallersThreadContext"), p->getName().text());
    EXPECT_EQ(pid, p->process().processId());
    EXPECT_EQ(p->getEventService(),
              zeb::events::EventDispatcherRegistry::instance().getDispatcher(p->process()));
    ASSERT_NE(nullptr, p->mailService());
    ASSERT_NE(nullptr, p->statusDatapoint());
    EXPECT_EQ(std::string("CallersThreadContext"), p->statusDatapoint()->getConfig().getName().text());

    ThreadNoter noter(*pThread);
    p->getEventService()->addHandler(&noter);
    p->getEventService()->dispatch(EventPtr(new Tick()));
    p->start();
    oshStartAllProcesses();
    ASSERT_TRUE(noter.waitFor(2));
    EXPECT_EQ((std::vector<std::string>{"tick@own", "started@own"}), noter.seen());
    EXPECT_EQ(std::string("Started"), p->statusDatapoint()->get().text());
    p->getEventService()->removeHandler(&noter);
    p->eventService().stop(5000);
}

TEST(LoadedEventService, HasNoThreadHereAndSaysSoWhileTheOriginalAnswers) {
    zeb::test::FakeEventService distributed;
    zeb::events::EventDispatcherProxyFactory factory{3, &distributed};
    zeb::events::EventDispatcherProxyFactory::LoadingScope scope{&factory};
    zeb::test::FakeThread thread;
    zeb::activecxt::ACEventService service(&thread);
    const std::string bytes = writePointer(static_cast<zeb::events::IEventDispatcher*>(&service));
    std::unique_ptr<zeb::events::IEventDispatcher> spLoaded(
        readPointer<zeb::events::IEventDispatcher>(bytes));
    auto* pLoaded = dynamic_cast<zeb::activecxt::ACEventService*>(spLoaded.get());
    ASSERT_NE(nullptr, pLoaded);
    EXPECT_EQ(&thread, service.thread());
    try {
        pLoaded->thread();
        FAIL() << "a loaded service answered with a thread";
    } catch (const zeb::exception::NotSupportedOperationException& e) {
        EXPECT_NE(std::string::npos,
                  std::string(e.what()).find(
                      "ACEventServiceProxy only supports the        functions defined in IEventDispatcher"))
            << e.what();
    }
    EXPECT_NO_THROW(pLoaded->dispatch(EventPtr(new Tick())));
    // Everything else belongs to the context the service stands for.
    EXPECT_THROW(pLoaded->dispatchAndWait(EventPtr(new Tick())),
                 zeb::exception::NotSupportedOperationException);
    EXPECT_THROW(pLoaded->addHandler(nullptr), zeb::exception::NotSupportedOperationException);
    EXPECT_THROW(pLoaded->removeHandler(nullptr), zeb::exception::NotSupportedOperationException);
    EXPECT_THROW(pLoaded->publish(EventPtr(new Tick())), zeb::exception::NotSupportedOperationException);
    EXPECT_THROW(pLoaded->distribute(EventPtr(new Tick())), zeb::exception::NotSupportedOperationException);
    EXPECT_THROW(pLoaded->subscribe(nullptr), zeb::exception::NotSupportedOperationException);
    EXPECT_THROW(pLoaded->subscribeAllModules(nullptr), zeb::exception::NotSupportedOperationException);
    EXPECT_THROW(pLoaded->unsubscribe(nullptr), zeb::exception::NotSupportedOperationException);
}

// A mail service that only keeps its handlers.
class HandlerKeepingMailService : public zeb::mail::IMailService {
public:
    void addMailHandler(zeb::mail::IMailHandler* h) override { handlers.push_back(h); }
    void removeMailHandler(zeb::mail::IMailHandler* h) override { std::erase(handlers, h); }
    void sendMail(Message&) override {}
    void sendMail(const ProcessIdent&, Message&) override {}
    bool sendMailTimeout(Message&, std::int32_t) override { return false; }
    bool sendMailTimeout(const ProcessIdent&, Message&, std::int32_t) override { return false; }
    void sendUrgentMail(Message&) override {}
    void sendUrgentMail(const ProcessIdent&, Message&) override {}
    bool sendUrgentMailTimeout(Message&, std::int32_t) override { return false; }
    bool sendUrgentMailTimeout(const ProcessIdent&, Message&, std::int32_t) override { return false; }
    bool trySendMail(Message&) override { return false; }
    bool trySendMail(const ProcessIdent&, Message&) override { return false; }
    bool trySendUrgentMail(Message&) override { return false; }
    bool trySendUrgentMail(const ProcessIdent&, Message&) override { return false; }
    std::vector<zeb::mail::IMailHandler*> handlers;
};

struct ContextDatapointServer : ::testing::Test {
    static constexpr std::int32_t kItem = 10;
    static constexpr std::int32_t kOwnUnit = 2;
    ContextDatapointServer() : device(6, 131072, nullptr), info(0, kOwnUnit) {
        table.add(DataBaseTableItem(kItem, "DBI_LONGS", DBT_LONG, 1, 0, 3, -100, 5, 100));
        node = std::make_unique<zeb::test::DataBaseNode>(device, table, &info);
        handle = std::make_unique<IZEBDataBase>(node->db.get(), &table, &info);
    }
    zeb::datapoint::DbDatapointConfig config() {
        return zeb::datapoint::DbDatapointConfig(DataBaseIdent(kItem, kOwnUnit, 1, &info));
    }

    zeb::memory::BufferMemoryDevice device;
    zeb::test::NodeModuleInfo info;
    DataBaseTable table;
    std::unique_ptr<zeb::test::DataBaseNode> node;
    std::unique_ptr<IZEBDataBase> handle;
    zeb::datapoint::MultiDatapointServer processServer;
    zeb::test::FakeThread thread;
    zeb::activecxt::ACEventService service{&thread};
    HandlerKeepingMailService mail;
};

TEST_F(ContextDatapointServer, ListsTheDatabaseServerOverTheContextsMailServiceAndDropsItOnDestruction) {
    {
        zeb::activecxt::ACDatapointServer server(&processServer, &service, &mail, ProcessIdent(42, 0),
                                                 handle.get());
        ASSERT_NE(nullptr, server.dbServer());
        // Its change notices come as mails to the context.
        ASSERT_EQ(1u, mail.handlers.size());
        ASSERT_TRUE(server.supports(config()));
        zeb::datapoint::LongDatapoint* pPoint = server.getLong(config());
        ASSERT_NE(nullptr, pPoint);
        EXPECT_EQ(5, pPoint->get());
    }
    EXPECT_TRUE(mail.handlers.empty());
}

TEST_F(ContextDatapointServer, WithoutMailServiceOffersNoDatabaseItems) {
    zeb::activecxt::ACDatapointServer server(&processServer, &service);
    EXPECT_EQ(nullptr, server.dbServer());
    EXPECT_FALSE(server.supports(config()));
}

TEST_F(ContextDatapointServer, TakesTheInstalledDatabaseOnlyOnceOneIsInstalled) {
    ASSERT_FALSE(GlobalDataBaseFactory::instance().isInstalled());
    {
        zeb::activecxt::ACDatapointServer server(&processServer, &service, &mail, ProcessIdent(42, 0));
        EXPECT_EQ(nullptr, server.dbServer());
        // Nothing was made in the database's stead.
        EXPECT_FALSE(GlobalDataBaseFactory::instance().isInstalled());
    }
    GlobalDataBaseFactory::instance().install(node->db.get());
    {
        zeb::activecxt::ACDatapointServer server(&processServer, &service, &mail, ProcessIdent(42, 0));
        ASSERT_NE(nullptr, server.dbServer());
        EXPECT_EQ(1u, mail.handlers.size());
    }
    GlobalDataBaseFactory::instance().install(nullptr);
}

} // namespace
