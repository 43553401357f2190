#include <gtest/gtest.h>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <string>
#include <vector>

#include "Base/ZEBBasic/Source/serialization/SerializationExport.h"
#include "Base/ZEBGeneral/Source/activecxt/ACEventService.h"
#include "Base/ZEBGeneral/Source/activecxt/ACMessageEndPoint.h"
#include "Base/ZEBGeneral/Source/activecxt/ACMessageService.h"
#include "Base/ZEBGeneral/Source/event/EventDispatcherProxyFactory.h"
#include "Base/ZEBGeneral/Source/event/EventHandler.h"
#include "Base/ZEBGeneral/Source/kvtnet/node/LocalKvtNode.h"
#include "Base/ZEBGeneral/Source/messaging/MessageCarrierEvent.h"
#include "Base/ZEBGeneral/Source/messaging/MessageInfo.h"
#include "Base/ZEBGeneral/Source/messaging/MessageNotHandledEvent.h"
#include "ArchiveTestSupport.h"
#include "tests/support/AssertReportRecorder.h"
#include "tests/support/FakeContextParts.h"

namespace ctxmsg {

class TextMessage : public zeb::messaging::IMessage {
public:
    TextMessage() = default;
    explicit TextMessage(int v) : value(v) {}
    template <class A> void serialize(A& ar, unsigned) {
        ar& boost::serialization::base_object<zeb::messaging::IMessage>(*this);
        ar& value;
    }
    int value = 0;
};

} // namespace ctxmsg

BOOST_CLASS_EXPORT_KEY2(ctxmsg::TextMessage, "{7e570021-0000-4000-8000-000000000001}")
BOOST_CLASS_EXPORT_IMPLEMENT(ctxmsg::TextMessage)

namespace {

using ctxmsg::TextMessage;
using zeb::activecxt::detail::ACMessageEndPoint;
using zeb::activecxt::detail::ACMessageService;
using zeb::messaging::IMessageHandler;
using zeb::messaging::MessageCarrierEvent;
using zeb::messaging::MessageEndPointPtr;
using zeb::messaging::MessageInfoPtr;
using zeb::messaging::MessageNotHandledEvent;
using zeb::messaging::MessagePtr;
using zeb::test::readPointer;
using zeb::test::writePointer;

struct Received {
    int value;
    std::uint32_t id;
    std::uint32_t replyTo;
};

class RecordingMessageHandler : public IMessageHandler {
public:
    explicit RecordingMessageHandler(bool takes = true) : takes(takes) {}
    bool handle(const MessagePtr& spMessage, const MessageInfoPtr& spInfo,
                const MessageEndPointPtr& spSender) override {
        got.push_back(
            {static_cast<TextMessage&>(*spMessage).value, spInfo->getMessageId(), spInfo->getReplyToId()});
        lastSender = spSender;
        return takes;
    }
    bool takes;
    std::vector<Received> got;
    MessageEndPointPtr lastSender;
};

// Collects the not-handled notices that reach a context.
class NoticeCollector : public zeb::events::EventHandler<zeb::util::TypeList<MessageNotHandledEvent>> {
public:
    void handle(const MessageNotHandledEvent& e) override {
        ids.push_back(e.getInfo()->getMessageId());
        receivers.push_back(e.getReceiverEndPoint());
    }
    std::vector<std::uint32_t> ids;
    std::vector<MessageEndPointPtr> receivers;
};

// One context's message side over a fake event service.
struct Side {
    explicit Side(std::size_t maxPending = ACMessageService::kDefaultMaxPendingReplies)
        : endPoint(std::make_shared<ACMessageEndPoint>(&events, zeb::kvtnet::node::localKvtNode())),
          service(&events.fakeThread, &events, endPoint, maxPending) {
        events.addHandler(&notices);
    }
    zeb::test::FakeEventService events;
    MessageEndPointPtr endPoint;
    ACMessageService service;
    NoticeCollector notices;
};

TEST(ContextMessaging, FirstMessageHasIdOneAndTheReplyCarriesItAsReplyTo) {
    Side a;
    Side b;
    RecordingMessageHandler atB;
    b.service.addMessageHandler(&atB);
    RecordingMessageHandler replies;
    MessageInfoPtr spSent = a.service.send(std::make_shared<TextMessage>(7), b.endPoint, &replies);
    EXPECT_EQ(1u, spSent->getMessageId());
    EXPECT_FALSE(spSent->isReply());
    EXPECT_EQ(1u, a.service.pendingReplyCount());
    b.events.process();
    ASSERT_EQ(1u, atB.got.size());
    EXPECT_EQ(7, atB.got[0].value);
    EXPECT_EQ(a.endPoint, atB.lastSender);

    b.service.send(std::make_shared<TextMessage>(0), a.endPoint, nullptr); // b's own id 1
    a.events.process();
    MessageInfoPtr spReply = b.service.reply(std::make_shared<TextMessage>(8), *spSent, atB.lastSender);
    EXPECT_EQ(2u, spReply->getMessageId());
    EXPECT_EQ(1u, spReply->getReplyToId());
    a.events.process();
    ASSERT_EQ(1u, replies.got.size());
    EXPECT_EQ(8, replies.got[0].value);
    EXPECT_EQ(0u, a.service.pendingReplyCount());
}

TEST(ContextMessaging, ALateSecondReplyGoesToOrdinaryHandlersAndElseComesBackNotHandled) {
    Side a;
    Side b;
    RecordingMessageHandler atB;
    b.service.addMessageHandler(&atB);
    RecordingMessageHandler replies;
    MessageInfoPtr spSent = a.service.send(std::make_shared<TextMessage>(1), b.endPoint, &replies);
    b.events.process();
    b.service.reply(std::make_shared<TextMessage>(2), *spSent, a.endPoint);
    MessageInfoPtr spSecond = b.service.reply(std::make_shared<TextMessage>(3), *spSent, a.endPoint);
    a.events.process();
    EXPECT_EQ(1u, replies.got.size());
    b.events.process();
    ASSERT_EQ(1u, b.notices.ids.size());
    EXPECT_EQ(spSecond->getMessageId(), b.notices.ids[0]);
    EXPECT_EQ(a.endPoint, b.notices.receivers[0]);

    RecordingMessageHandler ordinary;
    a.service.addMessageHandler(&ordinary);
    b.service.reply(std::make_shared<TextMessage>(4), *spSent, a.endPoint);
    a.events.process();
    ASSERT_EQ(1u, ordinary.got.size());
    EXPECT_EQ(4, ordinary.got[0].value);
}

TEST(ContextMessaging, EveryHandlerIsCalledAndANoticeComesOnlyWhenNobodyTookIt) {
    Side a;
    Side b;
    RecordingMessageHandler first(true);
    RecordingMessageHandler second(true);
    RecordingMessageHandler refusing(false);
    b.service.addMessageHandler(&first);
    b.service.addMessageHandler(&second);
    a.service.send(std::make_shared<TextMessage>(1), b.endPoint, nullptr);
    b.events.process();
    a.events.process();
    EXPECT_EQ(1u, first.got.size());
    EXPECT_EQ(1u, second.got.size());
    EXPECT_TRUE(a.notices.ids.empty());

    b.service.removeMessageHandler(&first);
    b.service.removeMessageHandler(&second);
    b.service.removeMessageHandler(&second); // not there any more: ignored
    b.service.addMessageHandler(&refusing);
    MessageInfoPtr spLost = a.service.send(std::make_shared<TextMessage>(2), b.endPoint, nullptr);
    b.events.process();
    a.events.process();
    EXPECT_EQ(1u, refusing.got.size());
    ASSERT_EQ(1u, a.notices.ids.size());
    EXPECT_EQ(spLost->getMessageId(), a.notices.ids[0]);
    EXPECT_EQ(b.endPoint, a.notices.receivers[0]);
}

TEST(ContextMessaging, AMessageToItselfThatNobodyTakesNotifiesTheSameContext) {
    Side a;
    a.service.send(std::make_shared<TextMessage>(1), a.endPoint, nullptr);
    a.events.process();
    EXPECT_EQ(std::vector<std::uint32_t>{1u}, a.notices.ids);
}

TEST(ContextMessaging, SendAndReplyFromAnotherThreadAreRefusedAndUseNoId) {
    Side a;
    Side b;
    a.events.fakeThread.current = false;
    const std::vector<std::pair<std::string, std::function<void()>>> calls = {
        {"ACMessageService::send only allowed to be invoked from owning thread",
         [&] { a.service.send(std::make_shared<TextMessage>(1), b.endPoint, nullptr); }},
        {"ACMessageService::reply only allowed to be invoked from owning thread",
         [&] {
             a.service.reply(std::make_shared<TextMessage>(1), zeb::messaging::MessageInfo(1, 0), b.endPoint);
         }},
    };
    for (const auto& call : calls) {
        try {
            call.second();
            ADD_FAILURE() << "accepted: " << call.first;
        } catch (const zeb::exception::NotSupportedOperationException& e) {
            EXPECT_NE(std::string::npos, std::string(e.what()).find(call.first)) << e.what();
        }
    }
    EXPECT_EQ(1, a.service.nextMessageId());
    EXPECT_EQ(0, b.events.dispatched);
}

TEST(ContextMessaging, NullDestinationIsRefused) {
    Side a;
    EXPECT_THROW(a.service.send(std::make_shared<TextMessage>(1), MessageEndPointPtr(), nullptr),
                 zeb::assert::AssertNotNullFailure);
    EXPECT_EQ(1, a.service.nextMessageId());
}

TEST(ContextMessaging, RepliesThatNeverComeDoNotPileUp) {
    zeb::test::AssertReportRecorder asserts;
    Side a(2);
    Side b;
    RecordingMessageHandler replies;
    RecordingMessageHandler ordinary;
    a.service.addMessageHandler(&ordinary);
    std::vector<MessageInfoPtr> sent;
    for (int i = 0; i < 3; ++i) {
        sent.push_back(a.service.send(std::make_shared<TextMessage>(i), b.endPoint, &replies));
    }
    EXPECT_EQ(2u, a.service.pendingReplyCount());
    EXPECT_EQ(1, a.service.droppedPendingReplies());
    EXPECT_EQ(1, asserts.count());
    // The reply to the oldest, given up, is an ordinary message now; the others still reach
    // their reply handler.
    b.service.reply(std::make_shared<TextMessage>(10), *sent[0], a.endPoint);
    b.service.reply(std::make_shared<TextMessage>(12), *sent[2], a.endPoint);
    a.events.process();
    ASSERT_EQ(1u, ordinary.got.size());
    EXPECT_EQ(10, ordinary.got[0].value);
    ASSERT_EQ(1u, replies.got.size());
    EXPECT_EQ(12, replies.got[0].value);
    EXPECT_EQ(1u, a.service.pendingReplyCount());
}

TEST(ContextMessaging, ACloneOfACarrierSharesTheMessage) {
    auto spMessage = std::make_shared<TextMessage>(3);
    MessageCarrierEvent carrier(spMessage, std::make_shared<zeb::messaging::MessageInfo>(1, 0),
                                MessageEndPointPtr());
    zeb::events::EventPtr spClone = carrier.clone();
    const auto& copy = static_cast<const MessageCarrierEvent&>(*spClone);
    EXPECT_EQ(spMessage.get(), copy.getMessage().get());
    EXPECT_EQ(0, carrier.inheritanceDistance(zeb::util::TypeInfo(typeid(MessageCarrierEvent))));
    EXPECT_EQ(1, carrier.inheritanceDistance(zeb::util::TypeInfo(typeid(zeb::events::Event))));
    EXPECT_EQ(-1, carrier.inheritanceDistance(zeb::util::TypeInfo(typeid(MessageNotHandledEvent))));
}

// ---- archives

// A node's factory for the proxies that stand for its dispatchers while they travel.
struct ArchiveNode : public ::testing::Test {
    zeb::test::FakeEventService distributed;
    zeb::events::EventDispatcherProxyFactory factory{3, &distributed};
    zeb::events::EventDispatcherProxyFactory::LoadingScope scope{&factory};
};

TEST_F(ArchiveNode, EndPointReadBackHasTheSameNodeAndOwnsADispatcherLeadingToItsContext) {
    zeb::activecxt::ACEventService service;
    MessageEndPointPtr spEndPoint =
        std::make_shared<ACMessageEndPoint>(&service, zeb::kvtnet::node::localKvtNode());
    zeb::messaging::IMessageEndPoint* pEndPoint = spEndPoint.get();
    const std::string bytes = writePointer(pEndPoint);
    std::unique_ptr<zeb::messaging::IMessageEndPoint> spLoaded(
        readPointer<zeb::messaging::IMessageEndPoint>(bytes));
    auto* pLoaded = dynamic_cast<ACMessageEndPoint*>(spLoaded.get());
    ASSERT_NE(nullptr, pLoaded);
    EXPECT_TRUE(pLoaded->ownsDispatcher());
    ASSERT_NE(nullptr, pLoaded->getNode());
    EXPECT_EQ(zeb::kvtnet::node::localKvtNode()->getGuid(), pLoaded->getNode()->getGuid());
    auto* pLoadedService = dynamic_cast<zeb::activecxt::ACEventService*>(pLoaded->dispatcher());
    ASSERT_NE(nullptr, pLoadedService);
    EXPECT_TRUE(pLoadedService->isRemote());
    // The proxy written for the service names the service in the writing node's factory.
    const std::string serviceBytes = writePointer(static_cast<zeb::events::IEventDispatcher*>(&service));
    std::unique_ptr<zeb::events::IEventDispatcher> spService(
        readPointer<zeb::events::IEventDispatcher>(serviceBytes));
    ASSERT_NE(nullptr, dynamic_cast<zeb::activecxt::ACEventService*>(spService.get()));
    auto spProxy = std::dynamic_pointer_cast<zeb::events::detail::LocalEventDispatcherProxy>(
        factory.createLocalProxy(&service));
    ASSERT_NE(nullptr, spProxy);
    EXPECT_EQ(&service, factory.getDispatcher(spProxy->dispatcherId()));
}

TEST_F(ArchiveNode, CarrierTravelsAsMessageInfoEndPointInThatOrder) {
    zeb::activecxt::ACEventService service;
    auto spEndPoint = std::make_shared<ACMessageEndPoint>(&service, zeb::kvtnet::node::localKvtNode());
    zeb::events::EventPtr spCarrier(new MessageCarrierEvent(
        std::make_shared<TextMessage>(42), std::make_shared<zeb::messaging::MessageInfo>(5, 4), spEndPoint));
    zeb::events::Event* pEvent = spCarrier.get();
    const std::string bytes = writePointer(pEvent);
    const auto message = bytes.find("{7e570021-0000-4000-8000-000000000001}");
    const auto info = bytes.find(zeb::messaging::MessageInfo::kExportKey);
    const auto endPoint = bytes.find(ACMessageEndPoint::kExportKey);
    ASSERT_NE(std::string::npos, message);
    ASSERT_NE(std::string::npos, info);
    ASSERT_NE(std::string::npos, endPoint);
    EXPECT_LT(message, info);
    EXPECT_LT(info, endPoint);

    zeb::events::EventPtr spLoaded(readPointer<zeb::events::Event>(bytes));
    auto* pLoaded = dynamic_cast<MessageCarrierEvent*>(spLoaded.get());
    ASSERT_NE(nullptr, pLoaded);
    EXPECT_EQ(42, dynamic_cast<TextMessage&>(*pLoaded->getMessage()).value);
    EXPECT_EQ(5u, pLoaded->getInfo()->getMessageId());
    EXPECT_EQ(4u, pLoaded->getInfo()->getReplyToId());
    EXPECT_NE(nullptr, dynamic_cast<ACMessageEndPoint*>(pLoaded->getSenderEndPoint().get()));
}

TEST_F(ArchiveNode, NotHandledEventTravelsWithInfoAndReceiver) {
    zeb::activecxt::ACEventService service;
    auto spEndPoint = std::make_shared<ACMessageEndPoint>(&service, zeb::kvtnet::node::localKvtNode());
    zeb::events::EventPtr spNotice(
        new MessageNotHandledEvent(std::make_shared<zeb::messaging::MessageInfo>(9, 0), spEndPoint));
    zeb::events::Event* pEvent = spNotice.get();
    const std::string bytes = writePointer(pEvent);
    EXPECT_NE(std::string::npos, bytes.find(MessageNotHandledEvent::kExportKey));
    zeb::events::EventPtr spLoaded(readPointer<zeb::events::Event>(bytes));
    auto* pLoaded = dynamic_cast<MessageNotHandledEvent*>(spLoaded.get());
    ASSERT_NE(nullptr, pLoaded);
    EXPECT_EQ(9u, pLoaded->getInfo()->getMessageId());
    EXPECT_FALSE(pLoaded->getInfo()->isReply());
    EXPECT_NE(nullptr, dynamic_cast<ACMessageEndPoint*>(pLoaded->getReceiverEndPoint().get()));
}

} // namespace
