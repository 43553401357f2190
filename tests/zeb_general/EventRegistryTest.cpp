#include <gtest/gtest.h>

#include <chrono>

#include "Base/ZEBGeneral/Source/ZEBStopWatch.h"
#include "Base/ZEBGeneral/Source/event/EventSubscription.h"
#include "Base/ZEBGeneral/Source/event/SerializableSingleEventSubcription.h"
#include "Base/ZEBGeneral/Source/event/TimeBoundRepublishFilter.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/ModuleAddressTable.h"
#include "tests/support/AssertReportRecorder.h"
#include "tests/support/EventRegistryNode.h"
#include "tests/zeb_general/RegistryTestEvents.h"

using namespace registrytest;
using zeb::events::EventPtr;
using Node = zeb::test::EventRegistryNode<>;

namespace {

constexpr std::int32_t kNodeA = 3;
constexpr std::int32_t kNodeB = 4;

// Counts what it is given, on the caller's thread.
class CountingDispatcher : public zeb::events::IEventDispatcher {
public:
    void dispatch(const EventPtr&) override { ++count; }
    std::atomic<int> count{0};
};

} // namespace

class EventRegistryTest : public ::testing::Test {
protected:
    zeb::test::InMemoryEventBus bus;
    Node node{bus, kNodeA, {kNodeA}};
};

TEST_F(EventRegistryTest, PublishesToMatchingSubscribersThroughTheirNearestHandler) {
    Subscriber derivedOnly(node.registry.get(), "DerivedOnly");
    Subscriber all(node.registry.get(), "All");
    zeb::events::SingleEventSubscription<TestDerivedEvent> derivedSubscription;
    zeb::events::MultiEventSubscription<TestBaseEvent, TestOtherEvent> allSubscription;
    derivedOnly.service()->subscribe(&derivedSubscription);
    all.service()->subscribe(&allSubscription);

    // Queued from this thread right after the subscriptions: already matched against them.
    auto* pOwn = node.registry->getOwnDispatcher();
    pOwn->dispatch(EventPtr(new TestBaseEvent(1)));
    pOwn->dispatch(EventPtr(new TestLeafEvent(2)));
    pOwn->dispatch(EventPtr(new TestOtherEvent(3)));

    ASSERT_TRUE(all.recorder.waitFor(3));
    ASSERT_TRUE(derivedOnly.recorder.waitFor(1));
    node.drain();
    derivedOnly.drain();
    // The leaf event has no handler of its own: the derived-event handler, its nearest base, runs.
    EXPECT_EQ(derivedOnly.recorder.seen(), (std::vector<std::pair<std::string, int>>{{"derived", 2}}));
    EXPECT_EQ(all.recorder.seen(),
              (std::vector<std::pair<std::string, int>>{{"base", 1}, {"derived", 2}, {"other", 3}}));
    EXPECT_EQ(node.registry->getNodeDispatcher(kNodeA), pOwn);
}

TEST_F(EventRegistryTest, OneDispatcherGetsAnEventOnceAndCancelledSubscriptionsNothing) {
    Subscriber subscriber(node.registry.get());
    zeb::events::SingleEventSubscription<TestBaseEvent> first;
    zeb::events::SingleEventSubscription<TestDerivedEvent> second;
    CountingDispatcher other;
    subscriber.service()->subscribe(&first);
    subscriber.service()->subscribe(&second);
    // The same subscription again with another dispatcher: the first pair stays.
    node.registry->subscribe(&first, &other);
    // Until their replays are done the subscriptions are the republisher's; then the registry
    // delivers directly.
    node.drainRepublisher();

    node.registry->getOwnDispatcher()->dispatch(EventPtr(new TestDerivedEvent(7)));
    ASSERT_TRUE(subscriber.recorder.waitFor(1));
    node.drain();
    subscriber.drain();
    EXPECT_EQ(subscriber.recorder.values(), std::vector<int>{7});
    EXPECT_EQ(other.count.load(), 0);

    subscriber.service()->unsubscribe(&first);
    subscriber.service()->unsubscribe(&second);
    zeb::events::SingleEventSubscription<TestOtherEvent> neverSubscribed;
    node.registry->unsubscribe(&neverSubscribed);
    node.registry->getOwnDispatcher()->dispatch(EventPtr(new TestDerivedEvent(8)));
    node.drain();
    subscriber.drain();
    EXPECT_EQ(subscriber.recorder.values(), std::vector<int>{7});
}

TEST_F(EventRegistryTest, LateSubscriberGetsRecentAvailabilityEventsReplayedFirst) {
    node.registry->addRepublishFilter(
        new zeb::events::TimeBoundRepublishFilter<EvTestAvailable, EvTestUnavailable>(300,
                                                                                      new ZEBStopWatch()));
    auto* pOwn = node.registry->getOwnDispatcher();
    pOwn->dispatch(EventPtr(new EvTestAvailable(1)));
    pOwn->dispatch(EventPtr(new TestBaseEvent(2))); // not kept
    pOwn->dispatch(EventPtr(new EvTestUnavailable(3)));
    node.drainRepublisher();

    for (const char* name : {"Late1", "Late2"}) {
        Subscriber late(node.registry.get(), name);
        zeb::events::SingleEventSubscription<TestBaseEvent> subscription;
        late.service()->subscribe(&subscription);
        pOwn->dispatch(EventPtr(new TestBaseEvent(4)));
        ASSERT_TRUE(late.recorder.waitFor(3)) << name;
        node.drainRepublisher();
        late.drain();
        // Kept events first, in publication order; then what was published meanwhile.
        EXPECT_EQ(late.recorder.values(), (std::vector<int>{1, 3, 4})) << name;
        late.service()->unsubscribe(&subscription);
        node.drainRepublisher();
    }
}

TEST_F(EventRegistryTest, ALocalDispatcherIsFoundByProcess) {
    CountingDispatcher local;
    const ProcessIdent process(42, 0, -3);
    node.dispatcherRegistry.registerDispatcher(&local, process);
    EXPECT_EQ(node.registry->getProcessDispatcher(process), &local);
    try {
        node.registry->getProcessDispatcher(ProcessIdent(43, 0, -3));
        ADD_FAILURE();
    } catch (const zeb::exception::BaseException& e) {
        EXPECT_STREQ(e.message(), "EventDispacher not regsitered");
    }
}

class DistributedRegistryTest : public ::testing::Test {
protected:
    zeb::test::InMemoryEventBus bus;
    Node a{bus, kNodeA, {kNodeA, kNodeB}};
    Node b{bus, kNodeB, {kNodeA, kNodeB}};
};

TEST_F(DistributedRegistryTest, ARemoteSubscriptionBringsEventsFromTheOtherNode) {
    Subscriber subscriber(b.registry.get(), "RemoteSubscriber");
    std::unique_ptr<zeb::events::IRemoteEventSubscription> subscription(
        zeb::events::detail::SerializableSingleEventSubcription::of<TestDerivedEvent>());
    // Leaving the node, the subscriber's service travels as a local proxy of node B.
    subscriber.service()->subscribeAllModules(subscription.get());
    b.settle();
    a.settle();

    a.registry->getOwnDispatcher()->dispatch(EventPtr(new TestLeafEvent(11)));
    a.registry->getOwnDispatcher()->dispatch(EventPtr(new TestBaseEvent(12))); // not subscribed
    ASSERT_TRUE(subscriber.recorder.waitFor(1));
    // The same subscription is also held by B's own registry.
    b.registry->getOwnDispatcher()->dispatch(EventPtr(new TestDerivedEvent(13)));
    ASSERT_TRUE(subscriber.recorder.waitFor(2));
    a.drain();
    b.drain();
    subscriber.drain();
    EXPECT_EQ(subscriber.recorder.seen(),
              (std::vector<std::pair<std::string, int>>{{"derived", 11}, {"derived", 13}}));
    EXPECT_GE(a.remoteManager->sentCount(), 1);
    EXPECT_EQ(a.remoteManager->droppedCount() + b.remoteManager->droppedCount(), 0);
}

TEST_F(DistributedRegistryTest, AnEnvelopeForDispatcherZeroIsPublishedOnTheTargetNode) {
    Subscriber subscriber(a.registry.get());
    zeb::events::SingleEventSubscription<TestOtherEvent> subscription;
    subscriber.service()->subscribe(&subscription);
    a.drainRepublisher();
    b.registry->getNodeDispatcher(kNodeA)->dispatch(EventPtr(new TestOtherEvent(21)));
    EXPECT_EQ(b.registry->getNodeDispatcher(kNodeA), b.registry->getNodeDispatcher(kNodeA));
    ASSERT_TRUE(subscriber.recorder.waitFor(1));
    EXPECT_EQ(subscriber.recorder.values(), std::vector<int>{21});
}

TEST_F(DistributedRegistryTest, BadInputFromAnotherNodeIsDroppedAndTheNodeGoesOn) {
    Subscriber subscriber(a.registry.get());
    zeb::events::SingleEventSubscription<TestOtherEvent> subscription;
    subscriber.service()->subscribe(&subscription);
    a.drainRepublisher();

    auto spNodeA = zeb::kvtnet::service::moduleAddressOf(kNodeA);
    // A dispatcher id node A never issued.
    zeb::events::DistributedDispatchEvent unknownId(EventPtr(new TestOtherEvent(1)), spNodeA, 999);
    a.remoteManager->receive(zeb::test::InMemoryRemoteEventManager::pack(unknownId), kNodeB);
    // An envelope without an event.
    zeb::events::DistributedDispatchEvent empty(EventPtr(), spNodeA, 0);
    a.remoteManager->receive(zeb::test::InMemoryRemoteEventManager::pack(empty), kNodeB);
    // A remote subscription that names no dispatcher.
    std::unique_ptr<zeb::events::IRemoteEventSubscription> remote(
        zeb::events::detail::SerializableSingleEventSubcription::of<TestOtherEvent>());
    zeb::events::DistributedDispatchEvent noDispatcher(
        EventPtr(new zeb::events::detail::RemoteSubscriptionEvent(remote.get(), nullptr)), spNodeA, 0);
    a.remoteManager->receive(zeb::test::InMemoryRemoteEventManager::pack(noDispatcher), kNodeB);
    // Truncated and lying packets.
    const std::string good = zeb::test::InMemoryRemoteEventManager::pack(
        zeb::events::DistributedDispatchEvent(EventPtr(new TestOtherEvent(2)), spNodeA, 0));
    a.remoteManager->receive(good.substr(0, good.size() / 2), kNodeB);
    std::string lying = good;
    lying.replace(lying.find(TestOtherEvent::kExportKey), 38, "{00000000-dead-beef-0000-00000000000c}");
    a.remoteManager->receive(lying, kNodeB);
    EXPECT_EQ(a.remoteManager->droppedCount(), 2);

    // The node still delivers.
    a.remoteManager->receive(good, kNodeB);
    ASSERT_TRUE(subscriber.recorder.waitFor(1));
    a.drain();
    subscriber.drain();
    EXPECT_EQ(subscriber.recorder.values(), std::vector<int>{2});
}

TEST_F(DistributedRegistryTest, ARemoteProcessDispatcherIsLookedUpOnceAndThenCached) {
    Subscriber target(a.registry.get(), "Target");
    const ProcessIdent process(77, 0, kNodeA);
    a.dispatcherRegistry.registerDispatcher(target.service(), process);

    zeb::events::IEventDispatcher* pFound = b.registry->getProcessDispatcher(process);
    ASSERT_NE(pFound, nullptr);
    const int sent = b.remoteManager->sentCount();
    EXPECT_EQ(b.registry->getProcessDispatcher(process), pFound);
    EXPECT_EQ(b.remoteManager->sentCount(), sent);

    pFound->dispatch(EventPtr(new TestOtherEvent(31)));
    ASSERT_TRUE(target.recorder.waitFor(1));
    EXPECT_EQ(target.recorder.values(), std::vector<int>{31});
}

TEST(EventRegistryLookup, ALookupOfAnUnknownProcessIsAnsweredEmptyAndAskedAgain) {
    zeb::test::AssertReportRecorder asserts;
    zeb::test::InMemoryEventBus bus;
    Node a{bus, kNodeA, {kNodeA, kNodeB}};
    Node b{bus, kNodeB, {kNodeA, kNodeB}};
    const ProcessIdent unknown(78, 0, kNodeA);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(b.registry->getProcessDispatcher(unknown), nullptr);
    // The answering node replies at once instead of letting the asker wait for its time-out.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2000));
    const int sent = b.remoteManager->sentCount();
    EXPECT_EQ(b.registry->getProcessDispatcher(unknown), nullptr);
    EXPECT_GT(b.remoteManager->sentCount(), sent);
    EXPECT_TRUE(asserts.contains("EventDispacher not regsitered"));
}

// Input from another node that names what this node does not have is reported and dropped;
// the registry context keeps serving lookups and deliveries.
TEST_F(DistributedRegistryTest, ForeignInputNeverStopsTheRegistryContext) {
    zeb::test::AssertReportRecorder asserts;
    Subscriber target(a.registry.get(), "Target");
    const ProcessIdent known(79, 0, kNodeA);
    a.dispatcherRegistry.registerDispatcher(target.service(), known);

    // A lookup for a process node A never registered.
    EXPECT_EQ(b.registry->getProcessDispatcher(ProcessIdent(80, 0, kNodeA)), nullptr);
    // An envelope for a dispatcher id node A never issued, sent from node B's side.
    zeb::events::DistributedDispatchEvent unknownId(EventPtr(new TestOtherEvent(1)),
                                                    zeb::kvtnet::service::moduleAddressOf(kNodeA), 4711);
    b.registryContext.getEventService()->dispatch(
        EventPtr(new zeb::events::DistributedDispatchEvent(unknownId)));
    b.drain();
    a.drain();
    EXPECT_TRUE(asserts.contains("EventDispacher not regsitered"));
    EXPECT_TRUE(asserts.contains("The requested interface id was not created by this factory"));

    // Node A's registry context still answers and delivers.
    zeb::events::IEventDispatcher* pFound = b.registry->getProcessDispatcher(known);
    ASSERT_NE(pFound, nullptr);
    pFound->dispatch(EventPtr(new TestOtherEvent(32)));
    ASSERT_TRUE(target.recorder.waitFor(1));
    EXPECT_EQ(target.recorder.values(), std::vector<int>{32});
}
