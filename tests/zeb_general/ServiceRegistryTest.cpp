#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>

#include "Base/ZEBBasic/Source/serialization/SerializationExport.h"
#include "Base/ZEBGeneral/Source/ProcessMap.h"
#include "Base/ZEBGeneral/Source/event/EventDispatcherProxyFactory.h"
#include "Base/ZEBGeneral/Source/event/EventDispatcherRegistry.h"
#include "Base/ZEBGeneral/Source/event/EventSubscription.h"
#include "Base/ZEBGeneral/Source/kvtnet/node/LocalKvtNode.h"
#include "Base/ZEBGeneral/Source/service/GlobalServiceRegistry.h"
#include "Base/ZEBGeneral/Source/service/ServiceEndPoint.h"
#include "Base/ZEBGeneral/Source/service/ServiceRegistry.h"
#include "Base/ZEBGeneral/Source/service/ServiceRegistryClient.h"
#include "Base/ZEBGeneral/Source/service/ServiceRegistryStartup.h"
#include "Base/ZEBGeneral/Source/service/SubscriberCmd.h"
#include "Base/ZEBGeneral/Source/thread/IThread.h"
#include "ArchiveTestSupport.h"
#include "ServiceTestSupport.h"
#include "ZebGeneralTestSupport.h"

ZEB_SERVICE_AVAILABLE_EVENT_EXPORT(servicetest::TestService)
ZEB_SERVICE_AVAILABLE_EVENT_EXPORT(servicetest::OtherService)

namespace {

using servicetest::borrowed;
using servicetest::FakeContext;
using servicetest::OtherService;
using servicetest::RecordingDispatcher;
using servicetest::TestNode;
using servicetest::TestService;
using zeb::service::GlobalServiceRegistry;
using zeb::service::ServiceAvailableEvent;
using zeb::service::detail::InternalSubscription;
using zeb::service::detail::ServiceRegistryImpl;

using TestAvailable = ServiceAvailableEvent<TestService>;
using OtherAvailable = ServiceAvailableEvent<OtherService>;

template <class E> std::shared_ptr<zeb::events::IEventSubscription> wants() {
    return std::make_shared<zeb::events::SingleEventSubscription<E>>();
}

std::shared_ptr<zeb::service::IServiceEndPoint> someEndPoint() {
    return std::make_shared<zeb::service::detail::ServiceEndPoint>(nullptr,
                                                                   zeb::messaging::MessageEndPointPtr());
}

// ---- the global registry

struct GlobalRegistry : ::testing::Test {
    void SetUp() override { GlobalServiceRegistry::resetForTest(); }
    void TearDown() override { GlobalServiceRegistry::resetForTest(); }
};

TEST_F(GlobalRegistry, WithoutAClientEveryUseThrowsNotBeenSet) {
    const std::vector<std::function<void()>> uses = {
        [] { GlobalServiceRegistry::instance(); },
        [] { GlobalServiceRegistry::publish(TestAvailable(someEndPoint())); },
    };
    for (const auto& use : uses) {
        try {
            use();
            ADD_FAILURE() << "no exception";
        } catch (const zeb::exception::IllegalStateException& e) {
            EXPECT_NE(std::string::npos, std::string(e.what()).find("Registry client has not been set"))
                << e.what();
        }
    }
}

TEST_F(GlobalRegistry, ASecondClientIsRefusedAndTheFirstStays) {
    FakeContext registry(zeb::kvtnet::node::localKvtNode());
    auto spFirst = std::make_shared<zeb::service::ServiceRegistryClient>(registry.endPoint, &registry.events);
    GlobalServiceRegistry::set(spFirst);
    try {
        GlobalServiceRegistry::set(
            std::make_shared<zeb::service::ServiceRegistryClient>(registry.endPoint, &registry.events));
        ADD_FAILURE() << "second client accepted";
    } catch (const zeb::exception::IllegalStateException& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("Registry client has already been set"))
            << e.what();
    }
    EXPECT_EQ(spFirst.get(), &GlobalServiceRegistry::instance());
    // Publishing goes through the client into the registry's context, as a copy.
    TestAvailable event(someEndPoint());
    GlobalServiceRegistry::publish(event);
    EXPECT_EQ(1, registry.events.dispatched);
}

// ---- the local registry and its client

struct LocalRegistry : ::testing::Test {
    FakeContext context{zeb::kvtnet::node::localKvtNode()};
    ServiceRegistryImpl registry{&context.events};
    zeb::service::ServiceRegistryClient client{context.endPoint, &context.events};
};

TEST_F(LocalRegistry, SubscribersGetMatchingEventsOldAndNewEachOnce) {
    RecordingDispatcher early;
    RecordingDispatcher late;
    RecordingDispatcher other;
    auto spEndPoint = someEndPoint();
    registry.addSubscriber(
        std::make_shared<InternalSubscription>(wants<TestAvailable>(), borrowed(early), nullptr));
    registry.addSubscriber(
        std::make_shared<InternalSubscription>(wants<OtherAvailable>(), borrowed(other), nullptr));

    TestAvailable published(spEndPoint);
    client.publish(published);
    context.events.process();
    ASSERT_EQ(1u, early.count());
    // The registry's own copy is what travels, not the publisher's object.
    EXPECT_NE(&published, early.events()[0].get());
    auto* pGot = dynamic_cast<TestAvailable*>(early.events()[0].get());
    ASSERT_NE(nullptr, pGot);
    EXPECT_EQ(spEndPoint, pGot->getServiceEndPoint());
    EXPECT_EQ(0u, other.count());

    // A late subscriber has the kept event replayed at once.
    registry.addSubscriber(
        std::make_shared<InternalSubscription>(wants<TestAvailable>(), borrowed(late), nullptr));
    EXPECT_EQ(1u, late.count());
    // A subscriber for every status event sees both kinds.
    client.publish(OtherAvailable(someEndPoint()));
    context.events.process();
    RecordingDispatcher all;
    registry.addSubscriber(std::make_shared<InternalSubscription>(wants<zeb::service::ServiceStatusEvent>(),
                                                                  borrowed(all), nullptr));
    EXPECT_EQ(2u, all.count());
    EXPECT_EQ(1u, early.count());
    EXPECT_EQ(1u, other.count());
    EXPECT_EQ(2u, registry.storedEventCount());
}

TEST_F(LocalRegistry, RemovingANodesSubscribersKeepsTheOthers) {
    auto spNodeA = std::make_shared<TestNode>(1, 1);
    auto spNodeB = std::make_shared<TestNode>(2, 2);
    auto spNodeAAgain = std::make_shared<TestNode>(1, 9); // another object, same GUID
    RecordingDispatcher fromA;
    RecordingDispatcher fromB;
    registry.addSubscriber(
        std::make_shared<InternalSubscription>(wants<TestAvailable>(), borrowed(fromA), spNodeA));
    registry.addSubscriber(
        std::make_shared<InternalSubscription>(wants<TestAvailable>(), borrowed(fromB), spNodeB));
    // One of the own node, whose address is not known before the network gives it one: it
    // is compared by GUID only and stays.
    RecordingDispatcher fromHere;
    registry.addSubscriber(std::make_shared<InternalSubscription>(wants<TestAvailable>(), borrowed(fromHere),
                                                                  zeb::kvtnet::node::localKvtNode()));
    registry.removeSubscribersOfNode(spNodeAAgain);
    EXPECT_EQ(2u, registry.subscriberCount());
    client.publish(TestAvailable(someEndPoint()));
    context.events.process();
    EXPECT_EQ(0u, fromA.count());
    EXPECT_EQ(1u, fromB.count());
    EXPECT_EQ(1u, fromHere.count());
}

TEST_F(LocalRegistry, TheClientDeliversASubscriberCommandWithTheRegistryAsSender) {
    class CommandRecorder : public zeb::messaging::IMessageHandler {
    public:
        bool handle(const zeb::messaging::MessagePtr& spMessage, const zeb::messaging::MessageInfoPtr& spInfo,
                    const zeb::messaging::MessageEndPointPtr& spSender) override {
            command = std::dynamic_pointer_cast<zeb::service::detail::AddSubscriberCmd>(spMessage);
            info = spInfo;
            sender = spSender;
            return true;
        }
        std::shared_ptr<zeb::service::detail::AddSubscriberCmd> command;
        zeb::messaging::MessageInfoPtr info;
        zeb::messaging::MessageEndPointPtr sender;
    } recorder;
    context.messages.addMessageHandler(&recorder);
    RecordingDispatcher subscriber;
    auto spSubscription = wants<TestAvailable>();
    client.addSubscriber(spSubscription, borrowed<zeb::events::IEventDispatcher>(subscriber));
    context.events.process();
    ASSERT_NE(nullptr, recorder.command);
    EXPECT_EQ(spSubscription, recorder.command->getSubscription());
    EXPECT_EQ(&subscriber, recorder.command->getDispatcher().get());
    EXPECT_EQ(0u, recorder.info->getMessageId());
    EXPECT_EQ(0u, recorder.info->getReplyToId());
    EXPECT_EQ(context.endPoint, recorder.sender);
}

// ---- the availability event on the wire

TEST(ServiceAvailableEventArchive, TravelsAsStatusEventPartThenEndPointUnderItsOwnKey) {
    zeb::test::FakeEventService distributed;
    zeb::events::EventDispatcherProxyFactory factory{3, &distributed};
    zeb::events::EventDispatcherProxyFactory::LoadingScope scope{&factory};
    zeb::activecxt::ACEventService events;
    auto spEndPoint = std::make_shared<zeb::service::detail::ServiceEndPoint>(
        &events, std::make_shared<zeb::activecxt::detail::ACMessageEndPoint>(
                     &events, zeb::kvtnet::node::localKvtNode()));
    zeb::events::EventPtr spEvent(new TestAvailable(spEndPoint));
    const std::string bytes = zeb::test::writePointer(spEvent.get());
    const auto key = bytes.find("{7e570031-0000-4000-8000-000000000001}");
    const auto endPoint = bytes.find(zeb::service::detail::ServiceEndPoint::kExportKey);
    ASSERT_NE(std::string::npos, key);
    ASSERT_NE(std::string::npos, endPoint);
    EXPECT_LT(key, endPoint);

    zeb::events::Event* pLoaded = zeb::test::readPointer<zeb::events::Event>(bytes);
    zeb::events::EventPtr spLoaded(pLoaded);
    auto* pAvailable = dynamic_cast<TestAvailable*>(pLoaded);
    ASSERT_NE(nullptr, pAvailable);
    EXPECT_EQ(2, pAvailable->priority());
    EXPECT_EQ(0, pAvailable->eventId());
    ASSERT_NE(nullptr, pAvailable->getServiceEndPoint());
    EXPECT_NE(nullptr, pAvailable->getServiceEndPoint()->getMessageEndPoint());
    EXPECT_TRUE(zeb::events::SingleEventSubscription<zeb::service::ServiceStatusEvent>().matches(*pLoaded));
}

// ---- the registry context of a node

TEST(ServiceRegistryStartup, TheInstalledClientIsServedOnTheRegistryContextAndRunsOnce) {
    prepareNode();
    GlobalServiceRegistry::resetForTest();
    zeb::service::startServiceRegistry();
    oshStartAllProcesses();

    const ProcessIdent registryProcess(ProcessMap::instance()->processIdOf(-1013));
    auto* pRegistryService = dynamic_cast<zeb::activecxt::ACEventService*>(
        zeb::events::EventDispatcherRegistry::instance().getDispatcher(registryProcess));
    ASSERT_NE(nullptr, pRegistryService);
    zeb::thread::IThread* pRegistryThread = pRegistryService->thread();
    ASSERT_NE(nullptr, pRegistryThread);
    EXPECT_EQ(std::string("ServiceRegistryContext"), pRegistryThread->getName().text());
    EXPECT_EQ(2, pRegistryThread->getPriority());

    // Reports, on the thread that delivers, whether that was the registry's thread.
    class ThreadProbe : public zeb::events::IEventDispatcher {
    public:
        explicit ThreadProbe(zeb::thread::IThread* pThread) : m_pThread(pThread) {}
        void dispatch(const zeb::events::EventPtr& spEvent) override {
            if (!m_done) {
                m_done = true;
                m_promise.set_value(std::make_pair(m_pThread->isCurrentThread(), spEvent));
            }
        }
        std::future<std::pair<bool, zeb::events::EventPtr>> result() { return m_promise.get_future(); }

    private:
        zeb::thread::IThread* m_pThread;
        bool m_done = false;
        std::promise<std::pair<bool, zeb::events::EventPtr>> m_promise;
    };
    auto spProbe = std::make_shared<ThreadProbe>(pRegistryThread);
    auto future = spProbe->result();
    auto spEndPoint = someEndPoint();
    GlobalServiceRegistry::publish(TestAvailable(spEndPoint));
    GlobalServiceRegistry::instance().addSubscriber(wants<TestAvailable>(), spProbe);
    ASSERT_EQ(std::future_status::ready, future.wait_for(std::chrono::seconds(5)));
    const auto got = future.get();
    EXPECT_TRUE(got.first);
    auto* pAvailable = dynamic_cast<TestAvailable*>(got.second.get());
    ASSERT_NE(nullptr, pAvailable);
    EXPECT_EQ(spEndPoint, pAvailable->getServiceEndPoint());

    try {
        zeb::service::startServiceRegistry();
        ADD_FAILURE() << "a second registry started";
    } catch (const zeb::exception::IllegalStateException& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("Registry client has already been set"))
            << e.what();
    }
}

} // namespace
