#include <gtest/gtest.h>

#include <boost/serialization/base_object.hpp>
#include <memory>
#include <string>

#include "Base/ZEBBasic/Source/serialization/SerializationExport.h"
#include "Base/ZEBGeneral/Source/event/DistributedDispatchEvent.h"
#include "Base/ZEBGeneral/Source/event/EventDispatcherProxyFactory.h"
#include "Base/ZEBGeneral/Source/event/EventHandler.h"
#include "Base/ZEBGeneral/Source/kvtnet/node/LocalKvtNode.h"
#include "Base/ZEBGeneral/Source/service/ServiceEndPoint.h"
#include "Base/ZEBGeneral/Source/service/ServiceEndPointFactory.h"
#include "ArchiveTestSupport.h"
#include "ServiceTestSupport.h"

namespace endpointtest {

class PingMessage : public zeb::messaging::IMessage {
public:
    PingMessage() = default;
    explicit PingMessage(int v) : value(v) {}
    template <class A> void serialize(A& ar, unsigned) {
        ar& boost::serialization::base_object<zeb::messaging::IMessage>(*this);
        ar& value;
    }
    int value = 0;
};

class PingEvent : public zeb::events::Event {
public:
    PingEvent() = default;
    PingEvent(const PingEvent&) = default;
    ZEB_EVENT_CHAIN(PingEvent, zeb::events::Event)
};

} // namespace endpointtest

BOOST_CLASS_EXPORT_KEY2(endpointtest::PingMessage, "{7e570032-0000-4000-8000-000000000001}")
BOOST_CLASS_EXPORT_IMPLEMENT(endpointtest::PingMessage)

namespace {

using endpointtest::PingEvent;
using endpointtest::PingMessage;
using servicetest::FakeContext;
using zeb::service::IServiceEndPoint;
using zeb::service::ServiceEndPointFactory;
using zeb::service::detail::ServiceEndPoint;

// End points travel behind their interface.
std::string save(IServiceEndPoint* pEndPoint) {
    return zeb::test::writePointer(pEndPoint);
}
std::unique_ptr<IServiceEndPoint> load(const std::string& bytes) {
    return std::unique_ptr<IServiceEndPoint>(zeb::test::readPointer<IServiceEndPoint>(bytes));
}

class MessageRecorder : public zeb::messaging::IMessageHandler {
public:
    bool handle(const zeb::messaging::MessagePtr& spMessage, const zeb::messaging::MessageInfoPtr&,
                const zeb::messaging::MessageEndPointPtr& spSender) override {
        values.push_back(dynamic_cast<PingMessage&>(*spMessage).value);
        lastSender = spSender;
        return true;
    }
    std::vector<int> values;
    zeb::messaging::MessageEndPointPtr lastSender;
};

class PingRecorder : public zeb::events::EventHandler<zeb::util::TypeList<PingEvent>> {
public:
    void handle(const PingEvent&) override { ++count; }
    int count = 0;
};

TEST(ServiceEndPoint, FactoryRefusesANullContextNamingIt) {
    try {
        ServiceEndPointFactory::instance().createServiceEndPoint(nullptr);
        FAIL() << "accepted a null context";
    } catch (const zeb::assert::AssertNotNullFailure& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("pContext")) << e.what();
    }
}

TEST(ServiceEndPoint, EachCallGivesANewEndPointWithTheContextsTwoAddresses) {
    EXPECT_EQ(&ServiceEndPointFactory::instance(), &ServiceEndPointFactory::instance());
    FakeContext context(zeb::kvtnet::node::localKvtNode());
    auto spFirst = ServiceEndPointFactory::instance().createServiceEndPoint(&context);
    auto spSecond = ServiceEndPointFactory::instance().createServiceEndPoint(&context);
    ASSERT_NE(nullptr, spFirst);
    EXPECT_NE(spFirst, spSecond);
    EXPECT_EQ(&context.events, spFirst->getEventDispatcher());
    EXPECT_EQ(&context.events, spSecond->getEventDispatcher());
    EXPECT_EQ(context.endPoint, spFirst->getMessageEndPoint());
    EXPECT_EQ(context.endPoint, spSecond->getMessageEndPoint());
}

TEST(ServiceEndPoint, MessagesAndEventsThroughTheEndPointReachTheContext) {
    FakeContext service(zeb::kvtnet::node::localKvtNode());
    FakeContext client(zeb::kvtnet::node::localKvtNode());
    MessageRecorder messages;
    PingRecorder pings;
    service.messages.addMessageHandler(&messages);
    service.events.addHandler(&pings);
    auto spEndPoint = ServiceEndPointFactory::instance().createServiceEndPoint(&service);

    client.messages.send(std::make_shared<PingMessage>(5), spEndPoint->getMessageEndPoint(), nullptr);
    spEndPoint->getEventDispatcher()->dispatch(zeb::events::EventPtr(new PingEvent()));
    service.events.process();
    EXPECT_EQ(std::vector<int>{5}, messages.values);
    EXPECT_EQ(client.endPoint, messages.lastSender);
    EXPECT_EQ(1, pings.count);
}

// The node whose proxies stand for its dispatchers while they travel.
struct EndPointArchive : public ::testing::Test {
    zeb::test::FakeEventService distributed;
    zeb::events::EventDispatcherProxyFactory factory{3, &distributed};
    zeb::events::EventDispatcherProxyFactory::LoadingScope scope{&factory};
};

TEST_F(EndPointArchive, ReadBackItLeadsToTheOriginContextAndKeepsItsNode) {
    zeb::activecxt::ACEventService events;
    auto spEndPoint = std::make_shared<ServiceEndPoint>(
        &events, std::make_shared<zeb::activecxt::detail::ACMessageEndPoint>(
                     &events, zeb::kvtnet::node::localKvtNode()));
    const std::string bytes = save(spEndPoint.get());
    EXPECT_NE(std::string::npos, bytes.find(ServiceEndPoint::kExportKey));
    EXPECT_NE(std::string::npos, bytes.find(zeb::activecxt::detail::ACMessageEndPoint::kExportKey));

    std::unique_ptr<IServiceEndPoint> spLoaded = load(bytes);
    ASSERT_NE(nullptr, dynamic_cast<ServiceEndPoint*>(spLoaded.get()));
    auto* pMessageEndPoint =
        dynamic_cast<zeb::activecxt::detail::ACMessageEndPoint*>(spLoaded->getMessageEndPoint().get());
    ASSERT_NE(nullptr, pMessageEndPoint);
    ASSERT_NE(nullptr, pMessageEndPoint->getNode());
    EXPECT_EQ(zeb::kvtnet::node::localKvtNode()->getGuid(), pMessageEndPoint->getNode()->getGuid());

    // An event dispatched to the loaded end point goes back to the context it was written for.
    auto* pLoadedService = dynamic_cast<zeb::activecxt::ACEventService*>(spLoaded->getEventDispatcher());
    ASSERT_NE(nullptr, pLoadedService);
    EXPECT_TRUE(pLoadedService->isRemote());
    pLoadedService->dispatch(zeb::events::EventPtr(new PingEvent()));
    ASSERT_EQ(1, distributed.dispatched);
    class Forwarded
        : public zeb::events::EventHandler<zeb::util::TypeList<zeb::events::DistributedDispatchEvent>> {
    public:
        explicit Forwarded(zeb::events::EventDispatcherProxyFactory& f) : factory(f) {}
        void handle(const zeb::events::DistributedDispatchEvent& e) override {
            target = factory.getDispatcher(e.dispatcherId());
            inner = e.event();
        }
        zeb::events::EventDispatcherProxyFactory& factory;
        zeb::events::IEventDispatcher* target = nullptr;
        zeb::events::EventPtr inner;
    } forwarded(factory);
    distributed.addHandler(&forwarded);
    distributed.process();
    EXPECT_EQ(&events, forwarded.target);
    ASSERT_NE(nullptr, forwarded.inner);
    EXPECT_NE(nullptr, dynamic_cast<PingEvent*>(forwarded.inner.get()));
    // The service was read once, for both addresses: deleted once, with the message end point.
    EXPECT_EQ(pMessageEndPoint->dispatcher(), spLoaded->getEventDispatcher());
    spLoaded.reset();
}

TEST_F(EndPointArchive, ANullDispatcherAndAnEmptyMessageEndPointTravelUnchanged) {
    ServiceEndPoint empty;
    std::unique_ptr<IServiceEndPoint> spLoaded = load(save(&empty));
    ASSERT_NE(nullptr, spLoaded);
    EXPECT_EQ(nullptr, spLoaded->getEventDispatcher());
    EXPECT_EQ(nullptr, spLoaded->getMessageEndPoint());

    // A dispatcher alone, with no message end point to share it with, belongs to the loaded
    // end point.
    zeb::activecxt::ACEventService events;
    ServiceEndPoint eventsOnly(&events, zeb::messaging::MessageEndPointPtr());
    std::unique_ptr<IServiceEndPoint> spEventsOnly = load(save(&eventsOnly));
    EXPECT_NE(nullptr, dynamic_cast<zeb::activecxt::ACEventService*>(spEventsOnly->getEventDispatcher()));
    EXPECT_EQ(nullptr, spEventsOnly->getMessageEndPoint());
}

} // namespace
