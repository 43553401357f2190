#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "Base/ZEBGeneral/Source/event/ISynchronousCall.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/ModuleAddressTable.h"
#include "tests/support/EventRegistryNode.h"
#include "tests/zeb_general/RegistryTestEvents.h"

using namespace registrytest;
using zeb::events::EventPtr;
using zeb::events::detail::ReplyEventD;
using zeb::events::detail::RequestEventD;

namespace {

// Keeps what is dispatched to it and tells a waiting test.
class CapturingDispatcher : public zeb::events::IEventDispatcher {
public:
    void dispatch(const EventPtr& spEvent) override {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_events.push_back(spEvent);
        }
        m_changed.notify_all();
    }
    EventPtr waitForEvent(std::size_t index, int timeoutMs = 5000) {
        std::unique_lock<std::mutex> lock(m_lock);
        if (!m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                [&] { return m_events.size() > index; })) {
            return {};
        }
        return m_events[index];
    }
    std::size_t count() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_events.size();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<EventPtr> m_events;
};

class SynchronousCallTest : public ::testing::Test {
protected:
    zeb::test::InMemoryEventBus bus;
    zeb::test::EventRegistryNode<> node{bus, 3, {3}};
    zeb::events::IEventService* service() { return node.registryContext.getEventService(); }
};

} // namespace

TEST_F(SynchronousCallTest, NoReplyEndsInATimeOutAfterTheCallsTime) {
    zeb::events::SynchronousCall<TestBaseEvent, TestOtherEvent, 200> call(
        service(), &node.factory, &zeb::thread::SingletonOsEventPool::instance());
    CapturingDispatcher target;
    for (int expectedId : {1, 2}) {
        const auto started = std::chrono::steady_clock::now();
        try {
            call.call(target, EventPtr(new TestBaseEvent(1)));
            ADD_FAILURE() << "a call without reply returned";
        } catch (const zeb::exception::RequestTimeoutException& e) {
            EXPECT_STREQ(e.message(), "Timed out waiting for event reply");
            EXPECT_NE(std::string(e.what()).find("Timed out waiting for event reply."), std::string::npos);
        }
        EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(195));
        EXPECT_EQ(call.pendingCount(), 0u);
        const auto* pRequest =
            dynamic_cast<const RequestEventD<TestBaseEvent>*>(target.waitForEvent(expectedId - 1).get());
        ASSERT_NE(pRequest, nullptr);
        EXPECT_EQ(pRequest->id(), expectedId);
        EXPECT_EQ(pRequest->value(), 1);
        ASSERT_TRUE(pRequest->replyTo());
    }
    // A reply after the call gave up is dropped.
    service()->dispatch(EventPtr(new ReplyEventD<TestOtherEvent>(TestOtherEvent(9), 2)));
    node.drain();
    EXPECT_EQ(call.pendingCount(), 0u);

    try {
        call.call(target, EventPtr(new TestOtherEvent(1)));
        ADD_FAILURE();
    } catch (const zeb::exception::BaseException& e) {
        EXPECT_STREQ(e.message(), "wrong type.");
    }
    EXPECT_EQ(target.count(), 2u);
}

TEST_F(SynchronousCallTest, AReplyCountsOnlyFromTheAskedNodeWithTheCallsId) {
    zeb::events::SynchronousCall<TestDerivedEvent, TestOtherEvent, 5000> call(
        service(), &node.factory, &zeb::thread::SingletonOsEventPool::instance());
    CapturingDispatcher network;
    const auto spAsked = zeb::kvtnet::service::moduleAddressOf(7);
    zeb::events::detail::RemoteEventDispatcherProxy target(spAsked, &network);

    auto result =
        std::async(std::launch::async, [&] { return call.call(target, EventPtr(new TestDerivedEvent(4))); });
    const EventPtr spEnvelope = network.waitForEvent(0);
    ASSERT_TRUE(spEnvelope);
    const auto& envelope = dynamic_cast<const zeb::events::DistributedDispatchEvent&>(*spEnvelope);
    EXPECT_EQ(envelope.dispatcherId(), 0);
    const auto& request = dynamic_cast<const RequestEventD<TestDerivedEvent>&>(*envelope.event());

    auto reply = [&](int value, std::int32_t id, std::int32_t fromModule) {
        auto* pReply = new ReplyEventD<TestOtherEvent>(TestOtherEvent(value), id);
        if (fromModule >= 0) {
            pReply->setOrigin(zeb::kvtnet::service::moduleAddressOf(fromModule));
        }
        service()->dispatch(EventPtr(pReply));
    };
    reply(1, request.id(), -1);       // made on this node
    reply(2, request.id(), 8);        // from a node that was not asked
    reply(3, request.id() + 1000, 7); // an id no call waits for
    node.drain();
    EXPECT_EQ(call.pendingCount(), 1u);
    EXPECT_EQ(result.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);

    reply(4, request.id(), 7);
    ASSERT_EQ(result.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(result.get()->value(), 4);
}
