// The directory of local dispatchers, the numbering of dispatchers that other nodes address,
// the process-wide factory's start-up states and the proxies' own checks.

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <memory>
#include <vector>

#include "Base/Hw/Posix/ZEBMutex.h"
#include "Base/ZEBBasic/Source/Singleton.h"
#include "Base/ZEBGeneral/Source/event/DistributedDispatchEvent.h"
#include "Base/ZEBGeneral/Source/event/EventDispatcherProxyFactory.h"
#include "Base/ZEBGeneral/Source/event/EventDispatcherRegistry.h"
#include "Base/ZEBGeneral/Source/event/SystemEventDispatcherProxyFactory.h"
#include "Base/ZEBGeneral/Source/kvtnet/node/DummyKvtNodeManager.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/ModuleAddressTable.h"
#include "tests/support/OsShellForTests.h"

using zeb::events::EventPtr;
using zeb::events::IEventDispatcher;
using zeb::events::detail::LocalEventDispatcherProxy;
using zeb::events::detail::RemoteEventDispatcherProxy;

namespace {

class NullDispatcher : public IEventDispatcher {
public:
    void dispatch(const EventPtr&) override {}
};

// Keeps what it is given.
class CapturingDispatcher : public IEventDispatcher {
public:
    void dispatch(const EventPtr& spEvent) override { events.push_back(spEvent); }
    const zeb::events::DistributedDispatchEvent& envelope(std::size_t i) const {
        return dynamic_cast<const zeb::events::DistributedDispatchEvent&>(*events.at(i));
    }
    std::vector<EventPtr> events;
};

template <class Exception, class F> std::string messageOf(F&& f) {
    try {
        f();
    } catch (const Exception& e) {
        return e.message();
    }
    return "<nothing thrown>";
}

std::string failureName(const std::function<void()>& f) {
    try {
        f();
    } catch (const zeb::assert::AssertNotNullFailure& e) {
        return e.variableName();
    }
    return "<nothing thrown>";
}

using Factory =
    zeb::events::detail::EventDispatcherProxyFactory<RemoteEventDispatcherProxy, LocalEventDispatcherProxy>;

// The process-wide factory and proxy settings as at program start, for one test.
class SystemFactoryState : public ::testing::Test {
protected:
    void SetUp() override { zeb::events::detail::SystemEventDispatcherProxyFactory::resetForTest(); }
    void TearDown() override { zeb::events::detail::SystemEventDispatcherProxyFactory::resetForTest(); }
    zeb::kvtnet::node::DummyKvtNodeManager nodeManager;
    CapturingDispatcher distributed;
};

} // namespace

TEST(EventDispatcherRegistry, EntriesAreReplacedAndKeyedByAllThreeFields) {
    zeb::events::detail::EventDispatcherRegistry registry;
    NullDispatcher a, b;
    const ProcessIdent process(5, 0, 1);
    registry.registerDispatcher(&a, process);
    registry.registerDispatcher(&b, process);
    EXPECT_EQ(registry.getDispatcher(process), &b);

    // Idents that differ only in node, or only in instance, are other keys.
    for (const ProcessIdent& other : {ProcessIdent(5, 0, 2), ProcessIdent(5, 1, 1), ProcessIdent(6, 0, 1)}) {
        EXPECT_EQ(messageOf<zeb::exception::BaseException>([&] { registry.getDispatcher(other); }),
                  "EventDispacher not regsitered");
    }
    // A failed query changes nothing; a later registration makes it succeed.
    const ProcessIdent late(5, 0, 2);
    registry.registerDispatcher(&a, late);
    EXPECT_EQ(registry.getDispatcher(late), &a);
    EXPECT_EQ(registry.getDispatcher(process), &b);

    // A null dispatcher is stored like any other.
    registry.registerDispatcher(nullptr, ProcessIdent(9, 0, 1));
    EXPECT_EQ(registry.getDispatcher(ProcessIdent(9, 0, 1)), nullptr);
}

TEST(EventDispatcherRegistry, ConcurrentFirstUseGivesOneInstance) {
    zeb::test::ensureOsShell();
    if (getSingletonMutex() == nullptr) {
        setSingletonMutex(new ZEBMutex("SingletonMutex"));
    }
    std::vector<std::future<zeb::events::detail::EventDispatcherRegistry*>> calls;
    for (int i = 0; i < 8; ++i) {
        calls.push_back(std::async(std::launch::async,
                                   [] { return &zeb::events::detail::EventDispatcherRegistry::instance(); }));
    }
    auto* pFirst = calls.front().get();
    for (std::size_t i = 1; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].get(), pFirst);
    }
}

TEST(EventDispatcherProxyFactory, NumbersDispatchersInCallOrderAndKeepsTheirIds) {
    CapturingDispatcher distributed;
    zeb::events::NodeEventDispatcherProxyFactory factory(3, &distributed);
    NullDispatcher d1, d2, d3, registry;
    auto idOf = [&](IEventDispatcher* p) {
        return dynamic_cast<LocalEventDispatcherProxy&>(*factory.createProxy(p)).dispatcherId();
    };
    EXPECT_EQ(idOf(&d1), 1);
    EXPECT_EQ(idOf(&d2), 2);
    EXPECT_EQ(idOf(&d3), 3);
    auto spFirst = factory.createProxy(&d1);
    auto spAgain = factory.createProxy(&d1);
    EXPECT_NE(spFirst, spAgain);
    EXPECT_EQ(dynamic_cast<LocalEventDispatcherProxy&>(*spAgain).dispatcherId(), 1);
    EXPECT_EQ(dynamic_cast<LocalEventDispatcherProxy&>(*spAgain).nodeId(),
              LocalEventDispatcherProxy::guidOfModule(3));
    EXPECT_EQ(factory.getDispatcher(2), &d2);

    factory.setDefaultDispatcher(&registry);
    EXPECT_EQ(factory.getDispatcher(0), &registry);
    EXPECT_EQ(idOf(&registry), 0);
    EXPECT_EQ(idOf(&d1), 1);

    EXPECT_EQ(messageOf<zeb::exception::NoSuchElementException>([&] { factory.getDispatcher(99); }),
              "The requested interface id was not created by this factory");
}

TEST(EventDispatcherProxyFactory, ARemoteProxyAlwaysAddressesTheRegistry) {
    CapturingDispatcher distributed;
    zeb::events::NodeEventDispatcherProxyFactory factory(3, &distributed);
    const auto spNode = zeb::kvtnet::service::moduleAddressOf(8);
    auto spProxy = factory.createRemoteProxy(spNode);
    const EventPtr spEvent(new zeb::events::Event());
    spProxy->dispatch(spEvent);
    ASSERT_EQ(distributed.events.size(), 1u);
    EXPECT_EQ(distributed.envelope(0).dispatcherId(), 0);
    EXPECT_EQ(distributed.envelope(0).node(), spNode);
    EXPECT_EQ(distributed.envelope(0).event(), spEvent);
    EXPECT_EQ(failureName([&] { factory.createRemoteProxy(nullptr); }), "spRemoteAddress");
}

TEST(EventDispatcherProxyFactory, AProxyOnItsOwnNodeSendsNothing) {
    CapturingDispatcher distributed;
    zeb::events::NodeEventDispatcherProxyFactory factory(3, &distributed);
    NullDispatcher d;
    auto spProxy = factory.createProxy(&d);
    EXPECT_EQ(messageOf<zeb::exception::IllegalStateException>(
                  [&] { spProxy->dispatch(EventPtr(new zeb::events::Event())); }),
              "No valid remote address");
    EXPECT_TRUE(distributed.events.empty());
}

TEST_F(SystemFactoryState, TheFacadeWorksOnlyAfterInitAndThenKeepsTheRealFactory) {
    auto& facade = zeb::events::detail::SystemEventDispatcherProxyFactory::instance();
    NullDispatcher d;
    const auto spNode = zeb::kvtnet::service::moduleAddressOf(8);
    const std::vector<std::function<void()>> operations = {
        [&] { facade.createProxy(&d); },
        [&] { facade.createRemoteProxy(spNode); },
        [&] { facade.getDispatcher(0); },
        [&] { facade.setDefaultDispatcher(&d); },
    };
    for (const auto& operation : operations) {
        EXPECT_EQ(messageOf<zeb::exception::IllegalStateException>(operation), "Not initialized yet");
    }

    // Nothing is set by a refused init.
    EXPECT_EQ(failureName([&] { facade.init(nullptr, &nodeManager); }), "pDistributedDispatcher");
    EXPECT_EQ(failureName([&] { facade.init(&distributed, nullptr); }), "pKvtNodeManager");
    EXPECT_FALSE(facade.isInitialized());

    facade.init(&distributed, &nodeManager);
    EXPECT_EQ(
        messageOf<zeb::exception::IllegalStateException>([&] { facade.init(&distributed, &nodeManager); }),
        "Already initialized");

    auto spProxy = facade.createProxy(&d);
    const std::int32_t id = dynamic_cast<LocalEventDispatcherProxy&>(*spProxy).dispatcherId();
    EXPECT_GE(id, 1);
    EXPECT_EQ(facade.getDispatcher(id), &d);
    EXPECT_EQ(dynamic_cast<LocalEventDispatcherProxy&>(*facade.createProxy(&d)).dispatcherId(), id);
    EXPECT_EQ(messageOf<zeb::exception::NoSuchElementException>([&] { facade.getDispatcher(-7); }),
              "The requested interface id was not created by this factory");

    // Proxies of the system factory use the settings that init made.
    facade.createRemoteProxy(spNode)->dispatch(EventPtr(new zeb::events::Event()));
    ASSERT_EQ(distributed.events.size(), 1u);
    EXPECT_EQ(distributed.envelope(0).dispatcherId(), 0);
}

TEST_F(SystemFactoryState, ProxiesRefuseToBeMadeBeforeTheirSettings) {
    const auto spNode = zeb::kvtnet::service::moduleAddressOf(8);
    EXPECT_EQ(messageOf<zeb::exception::IllegalStateException>([] {
                  delete LocalEventDispatcherProxy::create(LocalEventDispatcherProxy::guidOfModule(1), 1);
              }),
              "Distributed dispatcher is not set");
    EXPECT_EQ(messageOf<zeb::exception::IllegalStateException>(
                  [&] { delete RemoteEventDispatcherProxy::create(spNode); }),
              "Distributed dispatcher not set");
    EXPECT_EQ(failureName([] { delete RemoteEventDispatcherProxy::create(nullptr); }), "spRemoteAddress");

    LocalEventDispatcherProxy::setup(&distributed, nullptr);
    EXPECT_EQ(messageOf<zeb::exception::IllegalStateException>([] {
                  delete LocalEventDispatcherProxy::create(LocalEventDispatcherProxy::guidOfModule(1), 1);
              }),
              "Kvt node manager is not set");
    LocalEventDispatcherProxy::setup(&distributed, &nodeManager);
    std::unique_ptr<LocalEventDispatcherProxy> spLocal(
        LocalEventDispatcherProxy::create(LocalEventDispatcherProxy::guidOfModule(1), 4));
    EXPECT_EQ(spLocal->dispatcherId(), 4);
    EXPECT_FALSE(spLocal->remoteAddress());
}
