#include <gtest/gtest.h>

#include <string>

#include "Base/ZEBBasic/Source/serialization/SerializationExport.h"
#include "Base/ZEBGeneral/Source/event/EventDispatcherProxyFactory.h"
#include "Base/ZEBGeneral/Source/event/EventSubscription.h"
#include "Base/ZEBGeneral/Source/event/SerializableSingleEventSubcription.h"
#include "Base/ZEBGeneral/Source/kvtnet/node/EvKvtNodeAvailable.h"
#include "Base/ZEBGeneral/Source/kvtnet/node/LocalKvtNode.h"
#include "Base/ZEBGeneral/Source/messaging/MessageNotHandledEvent.h"
#include "Base/ZEBGeneral/Source/service/RemoteServiceRegistryBuilder.h"
#include "Base/ZEBGeneral/Source/service/RemoteServiceRegistryManager.h"
#include "Base/ZEBGeneral/Source/service/ServiceEndPoint.h"
#include "Base/ZEBGeneral/Source/service/ServiceRegistry.h"
#include "Base/ZEBGeneral/Source/service/ServiceRegistryClient.h"
#include "Base/ZEBGeneral/Source/service/ServiceRegistryCommandHandler.h"
#include "Base/ZEBGeneral/Source/service/SubscriberCmd.h"
#include "ArchiveTestSupport.h"
#include "ServiceTestSupport.h"

namespace {

using servicetest::borrowed;
using servicetest::FakeContext;
using servicetest::RecordingDispatcher;
using servicetest::TestNode;
using servicetest::TestService;
using zeb::kvtnet::node::EvKvtNodeAvailable;
using zeb::kvtnet::node::KvtNodePtr;
using zeb::kvtnet::node::detail::KvtNodeProxy;
using zeb::service::ServiceEndPointPtr;
using zeb::service::detail::AddRemoteSubscriberCmd;
using zeb::service::detail::InternalSubscription;
using zeb::service::detail::InternalSubscriptionPtr;
using zeb::service::detail::IRemoteServiceRegistry;
using zeb::service::detail::IRemoteServiceRegistryFactory;
using zeb::service::detail::isSameNode;
using zeb::service::detail::RemoteServiceRegistryManager;
using zeb::service::detail::ServiceEndPoint;
using zeb::service::detail::ServiceRegistryStartedEvent;
using zeb::test::readPointer;
using zeb::test::writePointer;

using TestAvailable = zeb::service::ServiceAvailableEvent<TestService>;

std::shared_ptr<zeb::events::IEventSubscription> wantsTestService() {
    return std::make_shared<zeb::events::SingleEventSubscription<TestAvailable>>();
}

// ---- node equality

TEST(IsSameNode, ByObjectThenGuidThenAddress) {
    auto spA = std::make_shared<TestNode>(1, 1);
    const struct {
        const char* what;
        KvtNodePtr a;
        KvtNodePtr b;
        bool same;
    } cases[] = {
        {"the same object", spA, spA, true},
        {"same GUID, other address", spA, std::make_shared<TestNode>(1, 7), true},
        {"other GUID, equal address", spA, std::make_shared<TestNode>(2, 1), true},
        {"other GUID, other address", spA, std::make_shared<TestNode>(2, 2), false},
        {"one empty", spA, nullptr, false},
        {"both empty", nullptr, nullptr, true},
        // Nodes whose address query fails: the own node before the network gave it an
        // address, a node read from an archive and known by its GUID only.
        {"unresolved node, same GUID", spA, std::make_shared<KvtNodeProxy>(spA->getGuid()), true},
        {"unresolved node, other GUID", spA, std::make_shared<KvtNodeProxy>(TestNode(3, 1).getGuid()), false},
        {"own node without address", zeb::kvtnet::node::localKvtNode(), spA, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.same, isSameNode(c.a, c.b)) << c.what;
        EXPECT_EQ(c.same, isSameNode(c.b, c.a)) << c.what << " (swapped)";
    }
}

// ---- the manager of remote registries, with recording stand-ins

class RecordingRemote : public IRemoteServiceRegistry {
public:
    explicit RecordingRemote(ServiceEndPointPtr spEndPoint) : endPoint(std::move(spEndPoint)) {}
    void addSubscriber(const InternalSubscriptionPtr& spSubscription) override {
        sent.push_back(spSubscription);
    }
    void setRegistryEndPoint(const ServiceEndPointPtr& spEndPoint) override {
        endPoint = spEndPoint;
        ++endPointChanges;
    }
    ServiceEndPointPtr endPoint;
    std::vector<InternalSubscriptionPtr> sent;
    int endPointChanges = 0;
};

class RecordingFactory : public IRemoteServiceRegistryFactory {
public:
    std::shared_ptr<IRemoteServiceRegistry>
    createRemoteServiceRegistry(const ServiceEndPointPtr& spEndPoint) override {
        made.push_back(std::make_shared<RecordingRemote>(spEndPoint));
        return made.back();
    }
    std::vector<std::shared_ptr<RecordingRemote>> made;
};

// A registry end point on a node (only the node of its message end point matters here).
ServiceEndPointPtr registryOn(const KvtNodePtr& spNode) {
    return std::make_shared<ServiceEndPoint>(
        nullptr, std::make_shared<zeb::activecxt::detail::ACMessageEndPoint>(nullptr, spNode));
}

InternalSubscriptionPtr subscriber() {
    return std::make_shared<InternalSubscription>(wantsTestService(), nullptr, nullptr);
}

TEST(RemoteRegistryManager, OneStandInPerNodeAddressAndEveryAnnouncementGetsAllSubscribersInOrder) {
    auto spFactory = std::make_shared<RecordingFactory>();
    RemoteServiceRegistryManager manager(spFactory);
    auto spFirst = subscriber();
    auto spSecond = subscriber();
    manager.addSubscriber(spFirst); // before any registry is known: kept only
    manager.addSubscriber(spSecond);

    auto spEndPoint = registryOn(std::make_shared<TestNode>(2, 2));
    manager.addRemoteRegistry(spEndPoint);
    ASSERT_EQ(1u, spFactory->made.size());
    RecordingRemote& remote = *spFactory->made[0];
    EXPECT_EQ(spEndPoint, remote.endPoint);
    EXPECT_EQ((std::vector<InternalSubscriptionPtr>{spFirst, spSecond}), remote.sent);

    // Announced again from another node object with the same address: the end point is
    // replaced, nothing new is made, and all subscribers go again.
    auto spNewEndPoint = registryOn(std::make_shared<TestNode>(9, 2));
    manager.addRemoteRegistry(spNewEndPoint);
    EXPECT_EQ(1u, spFactory->made.size());
    EXPECT_EQ(1, remote.endPointChanges);
    EXPECT_EQ(spNewEndPoint, remote.endPoint);
    EXPECT_EQ((std::vector<InternalSubscriptionPtr>{spFirst, spSecond, spFirst, spSecond}), remote.sent);

    // A new subscriber goes at once to every known registry.
    manager.addRemoteRegistry(registryOn(std::make_shared<TestNode>(3, 3)));
    ASSERT_EQ(2u, spFactory->made.size());
    auto spThird = subscriber();
    manager.addSubscriber(spThird);
    EXPECT_EQ(spThird, remote.sent.back());
    EXPECT_EQ(spThird, spFactory->made[1]->sent.back());
    EXPECT_EQ(3u, manager.localSubscriberCount());
}

TEST(RemoteRegistryManager, AnAnnouncementThatNamesNoReachableNodeIsIgnored) {
    auto spFactory = std::make_shared<RecordingFactory>();
    RemoteServiceRegistryManager manager(spFactory);
    manager.addRemoteRegistry(nullptr);
    manager.addRemoteRegistry(
        std::make_shared<ServiceEndPoint>(nullptr, zeb::messaging::MessageEndPointPtr()));
    manager.addRemoteRegistry(registryOn(nullptr));
    EXPECT_TRUE(spFactory->made.empty());
}

TEST(RemoteRegistryBuilder, BuildsFromItsMessageServiceAndRecordsTheEndPoint) {
    zeb::service::detail::RemoteServiceRegistryBuilder builder;
    auto spEndPoint = registryOn(std::make_shared<TestNode>(2, 2));
    EXPECT_THROW(builder.createRemoteServiceRegistry(spEndPoint), zeb::util::NoSuchPropertyException);
    FakeContext context(std::make_shared<TestNode>(1, 1));
    builder.set<zeb::messaging::IMessageService*>("MessageService", &context.messages);
    auto spRemote = std::dynamic_pointer_cast<zeb::service::detail::RemoteServiceRegistryImpl>(
        builder.createRemoteServiceRegistry(spEndPoint));
    ASSERT_NE(nullptr, spRemote);
    EXPECT_EQ(spEndPoint, spRemote->getRegistryEndPoint());
    EXPECT_EQ(spEndPoint, builder.get<ServiceEndPointPtr>("RemoteRegistryEndPoint"));
}

// ---- registries of several nodes in one process

// One node's registry on a context the test drives. Its node's dispatcher leads to this
// registry's context, as the network would carry an event to that node's registry.
struct RegistryNode {
    RegistryNode(std::uint8_t guidByte, std::int32_t module)
        : spNode(std::make_shared<TestNode>(guidByte, module)), context(spNode),
          ownEndPoint(std::make_shared<ServiceEndPoint>(&context.events, context.endPoint)),
          spLocal(std::make_shared<zeb::service::detail::ServiceRegistryImpl>(&context.events)),
          spBuilder(std::make_shared<zeb::service::detail::RemoteServiceRegistryBuilder>()),
          spManager((spBuilder->set<zeb::messaging::IMessageService*>("MessageService", &context.messages),
                     std::make_shared<RemoteServiceRegistryManager>(spBuilder))),
          handler(&context.messages, &context.events, ownEndPoint, spLocal, spManager),
          client(context.endPoint, &context.events) {
        spNode->pDispatcher = &context.events;
        context.events.addHandler(&notHandled);
    }

    // What the node layer does when another node becomes available here.
    void seeNode(const RegistryNode& other, bool flag = true) {
        context.events.dispatch(zeb::events::EventPtr(new EvKvtNodeAvailable(other.spNode, flag)));
    }

    class NotHandled
        : public zeb::events::EventHandler<zeb::util::TypeList<zeb::messaging::MessageNotHandledEvent>> {
    public:
        void handle(const zeb::messaging::MessageNotHandledEvent&) override { ++count; }
        int count = 0;
    };

    std::shared_ptr<TestNode> spNode;
    FakeContext context;
    ServiceEndPointPtr ownEndPoint;
    std::shared_ptr<zeb::service::detail::ServiceRegistryImpl> spLocal;
    std::shared_ptr<zeb::service::detail::RemoteServiceRegistryBuilder> spBuilder;
    std::shared_ptr<RemoteServiceRegistryManager> spManager;
    zeb::service::detail::ServiceRegistryCommandHandler handler;
    zeb::service::ServiceRegistryClient client;
    NotHandled notHandled;
};

struct TwoRegistries : ::testing::Test {
    // Runs the registries' contexts until nothing is left in their queues.
    void settle() {
        for (int round = 0; round < 50; ++round) {
            int before = 0;
            for (RegistryNode* p : nodes) {
                before += p->context.events.dispatched;
            }
            for (RegistryNode* p : nodes) {
                p->context.events.process();
            }
            int after = 0;
            for (RegistryNode* p : nodes) {
                after += p->context.events.dispatched;
            }
            if (after == before) {
                return;
            }
        }
        FAIL() << "the registries did not come to rest";
    }
    void subscribeAtA() {
        a.client.addSubscriber(wantsTestService(), borrowed<zeb::events::IEventDispatcher>(atA));
    }
    // The end points announced to the subscriber, in order.
    std::vector<ServiceEndPointPtr> announced() {
        std::vector<ServiceEndPointPtr> out;
        for (const auto& spEvent : atA.events()) {
            out.push_back(dynamic_cast<TestAvailable&>(*spEvent).getServiceEndPoint());
        }
        return out;
    }

    RegistryNode a{1, 1};
    RegistryNode b{2, 2};
    RegistryNode c{3, 3};
    std::vector<RegistryNode*> nodes{&a, &b, &c};
    RecordingDispatcher atA;
    ServiceEndPointPtr serviceOnB =
        std::make_shared<ServiceEndPoint>(nullptr, zeb::messaging::MessageEndPointPtr());
};

TEST_F(TwoRegistries, AServiceAnnouncedOnOneNodeIsFoundByEarlierAndLaterSubscribersOfTheOther) {
    a.seeNode(b);
    b.seeNode(a);
    settle();
    b.client.publish(TestAvailable(serviceOnB));
    settle();
    // Subscribed after the announcement: the kept event is replayed from B's registry.
    subscribeAtA();
    settle();
    EXPECT_EQ(std::vector<ServiceEndPointPtr>{serviceOnB}, announced());
    // Announced after the subscription: it comes as it happens.
    auto spSecond = std::make_shared<ServiceEndPoint>(nullptr, zeb::messaging::MessageEndPointPtr());
    b.client.publish(TestAvailable(spSecond));
    settle();
    // And one of A's own services reaches A's subscriber once, not again by way of B.
    auto spOnA = std::make_shared<ServiceEndPoint>(nullptr, zeb::messaging::MessageEndPointPtr());
    a.client.publish(TestAvailable(spOnA));
    settle();
    EXPECT_EQ((std::vector<ServiceEndPointPtr>{serviceOnB, spSecond, spOnA}), announced());
    EXPECT_EQ(0, a.notHandled.count);
    EXPECT_EQ(0, b.notHandled.count);
}

TEST_F(TwoRegistries, ASubscriberFromBeforeTheAnnouncementReachesTheRegistryWhenItAnnouncesItself) {
    subscribeAtA();
    b.client.publish(TestAvailable(serviceOnB));
    settle();
    EXPECT_TRUE(announced().empty());
    EXPECT_EQ(1u, a.spManager->localSubscriberCount());
    EXPECT_EQ(0u, a.spManager->remoteRegistryCount());
    // B learns of A and announces itself: A sends it its subscriber.
    b.seeNode(a);
    settle();
    EXPECT_EQ(1u, a.spManager->remoteRegistryCount());
    EXPECT_EQ(1u, b.spLocal->subscriberCount());
    EXPECT_EQ(std::vector<ServiceEndPointPtr>{serviceOnB}, announced());
}

TEST_F(TwoRegistries, ANodeThatComesBackHasItsSubscribersReplacedNotDoubled) {
    subscribeAtA();
    b.seeNode(a);
    settle();
    ASSERT_EQ(1u, b.spLocal->subscriberCount());
    // A restarts its link: B drops what came from A, announces itself again, and A sends its
    // subscriber again to the same stand-in.
    b.seeNode(a);
    settle();
    EXPECT_EQ(1u, b.spLocal->subscriberCount());
    EXPECT_EQ(1u, a.spManager->remoteRegistryCount());
    atA.clear();
    b.client.publish(TestAvailable(serviceOnB));
    settle();
    EXPECT_EQ(std::vector<ServiceEndPointPtr>{serviceOnB}, announced());
}

TEST_F(TwoRegistries, ASubscriberFromAnotherNodeIsNotPassedOn) {
    // B knows both A and C; A's subscriber reaches B and stays there.
    b.seeNode(a);
    b.seeNode(c);
    c.seeNode(b);
    settle();
    ASSERT_EQ(1u, c.spManager->remoteRegistryCount());
    subscribeAtA();
    settle();
    EXPECT_EQ(1u, b.spLocal->subscriberCount());
    EXPECT_EQ(0u, c.spLocal->subscriberCount());
    EXPECT_EQ(0u, b.spManager->localSubscriberCount());
}

TEST_F(TwoRegistries, AnAvailabilityWithoutItsFlagChangesNothing) {
    subscribeAtA();
    b.seeNode(a);
    settle();
    const int dispatchedAtA = a.context.events.dispatched;
    b.seeNode(a, false);
    settle();
    EXPECT_EQ(dispatchedAtA, a.context.events.dispatched);
    EXPECT_EQ(1u, b.spLocal->subscriberCount());
}

TEST_F(TwoRegistries, AMessageThatIsNoSubscriberCommandComesBackNotHandled) {
    class Stranger : public zeb::messaging::IMessage {};
    a.context.messages.send(std::make_shared<Stranger>(), b.context.endPoint, nullptr);
    settle();
    EXPECT_EQ(1, a.notHandled.count);
    EXPECT_EQ(0u, b.spLocal->subscriberCount());
}

// ---- the commands and the announcement on the wire

struct RegistryWireForm : ::testing::Test {
    zeb::test::FakeEventService distributed;
    zeb::events::EventDispatcherProxyFactory factory{3, &distributed};
    zeb::events::EventDispatcherProxyFactory::LoadingScope scope{&factory};
    zeb::activecxt::ACEventService events;
};

TEST_F(RegistryWireForm, SubscriberCommandsCarrySubscriptionThenDispatcherUnderTheirKeys) {
    std::shared_ptr<zeb::events::IEventSubscription> spSubscription(
        zeb::events::detail::SerializableSingleEventSubcription::of<TestAvailable>());
    const struct {
        std::shared_ptr<zeb::messaging::IMessage> spCommand;
        const char* key;
    } cases[] = {
        {std::make_shared<zeb::service::detail::AddSubscriberCmd>(
             spSubscription, borrowed<zeb::events::IEventDispatcher>(events)),
         "{1F2255D4-1B86-452d-8EF3-99136FDA07EB}"},
        {std::make_shared<AddRemoteSubscriberCmd>(spSubscription,
                                                  borrowed<zeb::events::IEventDispatcher>(events)),
         "{1D7C4123-5CC9-4339-B3D4-2B1883F8F1C0}"},
    };
    for (const auto& c : cases) {
        const std::string bytes = writePointer(c.spCommand.get());
        const auto key = bytes.find(c.key);
        const auto subscription =
            bytes.find(zeb::events::detail::SerializableSingleEventSubcription::kExportKey);
        const auto dispatcher = bytes.find(zeb::activecxt::ACEventService::kExportKey);
        ASSERT_NE(std::string::npos, key) << c.key;
        ASSERT_NE(std::string::npos, subscription) << c.key;
        ASSERT_NE(std::string::npos, dispatcher) << c.key;
        EXPECT_LT(key, subscription);
        EXPECT_LT(subscription, dispatcher);

        std::shared_ptr<zeb::messaging::IMessage> spLoaded(readPointer<zeb::messaging::IMessage>(bytes));
        EXPECT_EQ(typeid(*c.spCommand), typeid(*spLoaded));
        std::shared_ptr<zeb::events::IEventSubscription> spLoadedSubscription;
        std::shared_ptr<zeb::events::IEventDispatcher> spLoadedDispatcher;
        if (auto* p = dynamic_cast<AddRemoteSubscriberCmd*>(spLoaded.get())) {
            spLoadedSubscription = p->getSubscription();
            spLoadedDispatcher = p->getDispatcher();
        } else if (auto* q = dynamic_cast<zeb::service::detail::AddSubscriberCmd*>(spLoaded.get())) {
            spLoadedSubscription = q->getSubscription();
            spLoadedDispatcher = q->getDispatcher();
        }
        ASSERT_NE(nullptr, spLoadedSubscription);
        EXPECT_TRUE(spLoadedSubscription->matches(TestAvailable(nullptr)));
        auto* pLoadedService = dynamic_cast<zeb::activecxt::ACEventService*>(spLoadedDispatcher.get());
        ASSERT_NE(nullptr, pLoadedService);
        EXPECT_TRUE(pLoadedService->isRemote());
    }
}

TEST_F(RegistryWireForm, TheStartAnnouncementCarriesTheRegistryEndPoint) {
    auto spEndPoint = std::make_shared<ServiceEndPoint>(
        &events, std::make_shared<zeb::activecxt::detail::ACMessageEndPoint>(
                     &events, zeb::kvtnet::node::localKvtNode()));
    zeb::events::EventPtr spEvent(new ServiceRegistryStartedEvent(spEndPoint));
    const std::string bytes = writePointer(spEvent.get());
    EXPECT_NE(std::string::npos, bytes.find(ServiceRegistryStartedEvent::kExportKey));
    zeb::events::EventPtr spLoaded(readPointer<zeb::events::Event>(bytes));
    auto* pStarted = dynamic_cast<ServiceRegistryStartedEvent*>(spLoaded.get());
    ASSERT_NE(nullptr, pStarted);
    EXPECT_EQ(2, pStarted->priority());
    ASSERT_NE(nullptr, dynamic_cast<ServiceEndPoint*>(pStarted->getRegistryEndPoint().get()));
    ASSERT_NE(nullptr, pStarted->getRegistryEndPoint()->getMessageEndPoint());
    EXPECT_EQ(zeb::kvtnet::node::localKvtNode()->getGuid(),
              pStarted->getRegistryEndPoint()->getMessageEndPoint()->getNode()->getGuid());
}

} // namespace
