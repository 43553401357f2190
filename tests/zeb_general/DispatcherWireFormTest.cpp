// The bytes other nodes read for the dispatcher proxies, the dispatcher lookup events and a
// remote subscription, and what loading them yields.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Base/ZEBBasic/Source/serialization/SerializationException.h"
#include "Base/ZEBGeneral/Source/event/DistributedDispatchEvent.h"
#include "Base/ZEBGeneral/Source/event/EventDispatcherProxy.h"
#include "Base/ZEBGeneral/Source/event/EventDispatcherProxyFactory.h"
#include "Base/ZEBGeneral/Source/event/SerializableSingleEventSubcription.h"
#include "Base/ZEBGeneral/Source/event/SystemEventDispatcherProxyFactory.h"
#include "Base/ZEBGeneral/Source/event/detail/EventDispatcherLookupEvents.h"
#include "Base/ZEBGeneral/Source/event/detail/RegistryOperationEvents.h"
#include "Base/ZEBGeneral/Source/kvtnet/node/IKvtNodeManager.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/ModuleAddress.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/ModuleAddressTable.h"
#include "tests/zeb_general/ArchiveTestSupport.h"
#include "tests/zeb_general/RegistryTestEvents.h"

using zeb::events::EventPtr;
using zeb::events::IEventDispatcher;
using zeb::events::detail::EventDispatcherProxy;
using zeb::events::detail::EventDispatcherReplyEvent;
using zeb::events::detail::EventDispatcherRequestEvent;
using zeb::events::detail::LocalEventDispatcherProxy;
using zeb::events::detail::RemoteSubscriptionEvent;
using zeb::test::hex;
using zeb::test::readPointer;
using zeb::test::writePointer;
using Bytes = zeb::test::ArchiveBytes;

namespace {

const std::string kLocalProxyKey = "{70e6d8a6-f8da-4851-a96a-7784a29efcb1}";

std::string guidBytes(const LocalEventDispatcherProxy::NodeGuid& guid) {
    return std::string(reinterpret_cast<const char*>(guid.data()), guid.size());
}

class CapturingDispatcher : public IEventDispatcher {
public:
    void dispatch(const EventPtr& spEvent) override { events.push_back(spEvent); }
    std::vector<EventPtr> events;
};

class FixedNode : public zeb::kvtnet::node::IKvtNode {
public:
    explicit FixedNode(std::int32_t module) : m_module(module) {}
    zeb::kvtnet::service::AddressPtr getAddress() const override {
        return zeb::kvtnet::service::moduleAddressOf(m_module);
    }
    zeb::kvtnet::node::NodeGuid getGuid() const override {
        return LocalEventDispatcherProxy::guidOfModule(m_module);
    }
    IEventDispatcher* getEventDispatcher() const override { return nullptr; }

private:
    std::int32_t m_module;
};

class TableNodeManager : public zeb::kvtnet::node::IKvtNodeManager {
public:
    zeb::kvtnet::node::KvtNodePtr getNode(const zeb::kvtnet::node::NodeGuid& guid) override {
        auto it = nodes.find(guid);
        return it == nodes.end() ? nullptr : it->second;
    }
    std::map<zeb::kvtnet::node::NodeGuid, zeb::kvtnet::node::KvtNodePtr> nodes;
};

// The proxy settings of a node whose node manager knows module 6, for one test.
class WireForm : public ::testing::Test {
protected:
    void SetUp() override {
        zeb::events::detail::SystemEventDispatcherProxyFactory::resetForTest();
        nodeManager.nodes[LocalEventDispatcherProxy::guidOfModule(6)] = std::make_shared<FixedNode>(6);
        LocalEventDispatcherProxy::setup(&distributed, &nodeManager);
    }
    void TearDown() override { zeb::events::detail::SystemEventDispatcherProxyFactory::resetForTest(); }

    CapturingDispatcher distributed;
    TableNodeManager nodeManager;
    // A guid with every byte distinct, so that order and width show.
    LocalEventDispatcherProxy::NodeGuid guid6 = [] {
        auto g = LocalEventDispatcherProxy::guidOfModule(6);
        for (std::size_t i = 4; i < g.size(); ++i) {
            g[i] = static_cast<std::uint8_t>(0xa0 + i);
        }
        return g;
    }();
};

} // namespace

TEST_F(WireForm, LocalProxyIsGuidThenIdAndLoadsBoundToItsOriginNode) {
    nodeManager.nodes[guid6] = std::make_shared<FixedNode>(6);
    const LocalEventDispatcherProxy proxy(guid6, 7, &distributed);
    const IEventDispatcher* pointer = &proxy;
    const std::string bytes = writePointer(pointer);
    const Bytes expected =
        Bytes().newPointer(0, kLocalProxyKey, 0).interfacePart().raw(guidBytes(guid6)).i32(7);
    EXPECT_EQ(hex(expected.str()), hex(bytes));

    std::unique_ptr<IEventDispatcher> loaded(readPointer<IEventDispatcher>(bytes));
    auto* pLocal = dynamic_cast<LocalEventDispatcherProxy*>(loaded.get());
    ASSERT_NE(pLocal, nullptr);
    EXPECT_EQ(pLocal->nodeId(), guid6);
    const EventPtr spEvent(new registrytest::TestOtherEvent(3));
    loaded->dispatch(spEvent);
    ASSERT_EQ(distributed.events.size(), 1u);
    const auto& envelope = dynamic_cast<const zeb::events::DistributedDispatchEvent&>(*distributed.events[0]);
    EXPECT_EQ(envelope.event(), spEvent);
    EXPECT_EQ(envelope.dispatcherId(), 7);
    EXPECT_EQ(envelope.node(), zeb::kvtnet::service::moduleAddressOf(6));
}

TEST_F(WireForm, LocalProxyOfAnUnknownNodeOrWithoutSettingsIsNotLoaded) {
    const LocalEventDispatcherProxy proxy(LocalEventDispatcherProxy::guidOfModule(9), 7, &distributed);
    const IEventDispatcher* pointer = &proxy;
    const std::string bytes = writePointer(pointer);
    auto messageOfLoad = [&] {
        try {
            std::unique_ptr<IEventDispatcher>(readPointer<IEventDispatcher>(bytes));
        } catch (const zeb::exception::BaseException& e) {
            return std::string(e.message());
        }
        return std::string("<loaded>");
    };
    EXPECT_EQ(messageOfLoad(), "Remote node not found");
    LocalEventDispatcherProxy::setup(&distributed, nullptr);
    EXPECT_EQ(messageOfLoad(), "Kvt node manager is not set");
    LocalEventDispatcherProxy::setup(nullptr, &nodeManager);
    EXPECT_EQ(messageOfLoad(), "Distributed dispatcher is not set");
}

TEST_F(WireForm, RequestCarriesTheProcessIdentAndReadsBack) {
    EventDispatcherRequestEvent request(ProcessIdent(17, 0, 3));
    request.setTimeStamp(zeb::time::TimeStamp(5, 1000, 0));
    const zeb::events::Event* pointer = &request;
    const std::string bytes = writePointer(pointer);
    const Bytes expected = Bytes()
                               .newPointer(1, EventDispatcherRequestEvent::kExportKey, 0)
                               .eventPart(0, 2, 1, 5, 1000, 0)
                               .u8(0)
                               .u32(0) // the process ident: class information
                               .i32(3)
                               .i32(0)
                               .i32(17); // node, instance, process id
    EXPECT_EQ(hex(expected.str()), hex(bytes));

    EventPtr keep(readPointer<zeb::events::Event>(bytes));
    auto* pRequest = dynamic_cast<EventDispatcherRequestEvent*>(keep.get());
    ASSERT_NE(pRequest, nullptr);
    EXPECT_EQ(pRequest->processIdent(), ProcessIdent(17, 0, 3));
    EXPECT_EQ(pRequest->priority(), 2);
    EXPECT_EQ(pRequest->eventId(), 0);

    const EventDispatcherRequestEvent fresh;
    EXPECT_EQ(fresh.processIdent(), ProcessIdent(-3, 0, ProcessIdent().hardwareUnit()));
}

TEST_F(WireForm, ReplyCarriesAProxyOrTheNullClassId) {
    EventDispatcherReplyEvent empty{std::shared_ptr<IEventDispatcher>()};
    empty.setTimeStamp(zeb::time::TimeStamp(5, 1000, 0));
    const zeb::events::Event* pEmpty = &empty;
    const std::string emptyBytes = writePointer(pEmpty);
    const Bytes expectedEmpty = Bytes()
                                    .newPointer(1, EventDispatcherReplyEvent::kExportKey, 0)
                                    .eventPart(0, 2, 1, 5, 1000, 0)
                                    .u16(0xffff);
    EXPECT_EQ(hex(expectedEmpty.str()), hex(emptyBytes));
    EventPtr loadedEmpty(readPointer<zeb::events::Event>(emptyBytes));
    ASSERT_NE(loadedEmpty, nullptr);
    EXPECT_FALSE(dynamic_cast<EventDispatcherReplyEvent&>(*loadedEmpty).dispatcher());

    EventDispatcherReplyEvent reply(std::make_shared<LocalEventDispatcherProxy>(guid6, 2, &distributed));
    nodeManager.nodes[guid6] = std::make_shared<FixedNode>(6);
    reply.setTimeStamp(zeb::time::TimeStamp(5, 1000, 0));
    const zeb::events::Event* pReply = &reply;
    const std::string bytes = writePointer(pReply);
    const Bytes expected = Bytes()
                               .newPointer(1, EventDispatcherReplyEvent::kExportKey, 0)
                               .eventPart(0, 2, 1, 5, 1000, 0)
                               .newPointer(3, kLocalProxyKey, 3)
                               .interfacePart()
                               .raw(guidBytes(guid6))
                               .i32(2);
    EXPECT_EQ(hex(expected.str()), hex(bytes));
    EventPtr loaded(readPointer<zeb::events::Event>(bytes));
    const auto& dispatcher = dynamic_cast<EventDispatcherReplyEvent&>(*loaded).dispatcher();
    auto* pProxy = dynamic_cast<LocalEventDispatcherProxy*>(dispatcher.get());
    ASSERT_NE(pProxy, nullptr);
    EXPECT_EQ(pProxy->dispatcherId(), 2);
    EXPECT_EQ(pProxy->remoteAddress(), zeb::kvtnet::service::moduleAddressOf(6));
}

TEST_F(WireForm, RemoteSubscriptionWithoutDispatcherWritesTheNullClassId) {
    std::unique_ptr<zeb::events::IRemoteEventSubscription> subscription(
        zeb::events::detail::SerializableSingleEventSubcription::of<registrytest::TestOtherEvent>());
    RemoteSubscriptionEvent event(subscription.get(), nullptr);
    event.setTimeStamp(zeb::time::TimeStamp(5, 1000, 0));
    const zeb::events::Event* pointer = &event;
    const std::string bytes = writePointer(pointer);
    const Bytes head = Bytes()
                           .newPointer(1, RemoteSubscriptionEvent::kExportKey, 0)
                           .eventPart(0, 2, 1, 5, 1000, 0)
                           .u16(0xffff);
    ASSERT_GT(bytes.size(), head.str().size());
    EXPECT_EQ(hex(head.str()), hex(bytes.substr(0, head.str().size())));
    // Then the subscription, a new class of its own.
    const std::string rest = bytes.substr(head.str().size());
    EXPECT_EQ(rest.substr(0, 2), Bytes().u16(3).str());

    EventPtr loaded(readPointer<zeb::events::Event>(bytes));
    const auto& remote = dynamic_cast<const RemoteSubscriptionEvent&>(*loaded);
    EXPECT_EQ(remote.dispatcher(), nullptr);
    ASSERT_NE(remote.subscription(), nullptr);
    EXPECT_TRUE(remote.subscription()->matches(registrytest::TestOtherEvent(1)));
    EXPECT_FALSE(remote.subscription()->matches(registrytest::TestBaseEvent(1)));
}

TEST(EventDispatcherProxyWireForm, IdThenModuleAndSendsToTheModule) {
    CapturingDispatcher bound;
    EventDispatcherProxy::setLoadingDispatcher(&bound);
    // Only loading fills module and id: write a loaded one.
    const std::string input =
        Bytes().newPointer(0, EventDispatcherProxy::kExportKey, 0).interfacePart().i32(2).i32(5).str();
    std::unique_ptr<IEventDispatcher> loaded(readPointer<IEventDispatcher>(input));
    auto* pProxy = dynamic_cast<EventDispatcherProxy*>(loaded.get());
    ASSERT_NE(pProxy, nullptr);
    EXPECT_EQ(pProxy->dispatcherId(), 2);
    EXPECT_EQ(pProxy->moduleNumber(), 5);
    const IEventDispatcher* pointer = pProxy;
    EXPECT_EQ(hex(input), hex(writePointer(pointer)));

    const EventPtr spEvent(new zeb::events::Event());
    loaded->dispatch(spEvent);
    ASSERT_EQ(bound.events.size(), 1u);
    const auto& envelope = dynamic_cast<const zeb::events::DistributedDispatchEvent&>(*bound.events[0]);
    EXPECT_EQ(envelope.dispatcherId(), 2);
    EXPECT_EQ(dynamic_cast<const zeb::kvtnet::service::ModuleAddress&>(*envelope.node()).module(), 5);
    EXPECT_EQ(envelope.event(), spEvent);

    // Without a loading dispatcher a received proxy cannot be loaded.
    EventDispatcherProxy::setLoadingDispatcher(nullptr);
    EXPECT_THROW(std::unique_ptr<IEventDispatcher>(readPointer<IEventDispatcher>(input)),
                 zeb::assert::AssertNotNullFailure);
    try {
        EventDispatcherProxy none(nullptr);
        ADD_FAILURE();
    } catch (const zeb::assert::AssertNotNullFailure& e) {
        EXPECT_EQ(e.variableName(), "pEventDispatcher");
    }
}

TEST(RegistryOperationEvents, ClonesShareTheWrappedEventAndSenderAndKnowOnlyEventAsBase) {
    const EventPtr spWrapped(new registrytest::TestOtherEvent(1));
    const auto spSender = zeb::kvtnet::service::moduleAddressOf(4);
    const EventPtr spPublish(new zeb::events::detail::PublishEvent(spWrapped));
    const EventPtr spReceived(new zeb::events::detail::EvDistributedEventReceived(spWrapped, spSender));
    for (const EventPtr& spEvent : {spPublish, spReceived}) {
        const int before = spWrapped->refCount();
        EventPtr spClone = spEvent->clone();
        EXPECT_EQ(spWrapped->refCount(), before + 1);
        EXPECT_EQ(typeid(*spClone), typeid(*spEvent));
        EXPECT_EQ(spClone->inheritanceDistance(zeb::util::TypeInfo(typeid(zeb::events::Event))), 1);
        EXPECT_EQ(spClone->inheritanceDistance(zeb::util::TypeInfo(typeid(registrytest::TestOtherEvent))),
                  -1);
    }
    const auto& received =
        dynamic_cast<const zeb::events::detail::EvDistributedEventReceived&>(*spReceived->clone());
    EXPECT_EQ(received.sender(), spSender);
    EXPECT_EQ(received.event(), spWrapped);
}
