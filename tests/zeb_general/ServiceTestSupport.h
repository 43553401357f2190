#pragma once

// Stand-ins shared by the service tests: a node with its own GUID, address and registry
// dispatcher, a context whose services the test drives on its own thread, a service kind with
// its availability event, and a dispatcher that records what reaches it.

#include <memory>
#include <mutex>
#include <vector>

#include "Base/ZEBGeneral/Source/activecxt/ACMessageEndPoint.h"
#include "Base/ZEBGeneral/Source/activecxt/ACMessageService.h"
#include "Base/ZEBGeneral/Source/activecxt/ActiveContext.h"
#include "Base/ZEBGeneral/Source/kvtnet/node/IKvtNode.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/ModuleAddress.h"
#include "Base/ZEBGeneral/Source/service/ServiceAvailableEvent.h"
#include "tests/support/FakeContextParts.h"

namespace servicetest {

struct TestService {};
struct OtherService {};

// A node of the network as the node layer would give it.
class TestNode : public zeb::kvtnet::node::IKvtNode {
public:
    TestNode(std::uint8_t guidByte, std::int32_t module)
        : m_spAddress(new zeb::kvtnet::service::ModuleAddress(module)) {
        m_guid.fill(0);
        m_guid[0] = guidByte;
    }
    zeb::kvtnet::service::AddressPtr getAddress() const override { return m_spAddress; }
    zeb::kvtnet::node::NodeGuid getGuid() const override { return m_guid; }
    zeb::events::IEventDispatcher* getEventDispatcher() const override { return pDispatcher; }

    zeb::events::IEventDispatcher* pDispatcher = nullptr;

private:
    zeb::kvtnet::node::NodeGuid m_guid;
    zeb::kvtnet::service::AddressPtr m_spAddress;
};

// The event and message services of one context, driven step by step by the test.
class FakeContext : public zeb::activecxt::IActiveContext {
public:
    explicit FakeContext(zeb::kvtnet::node::KvtNodePtr spNode)
        : endPoint(std::make_shared<zeb::activecxt::detail::ACMessageEndPoint>(&events, std::move(spNode))),
          messages(&events.fakeThread, &events, endPoint) {}

    void start() override {}
    zeb::events::IEventService* getEventService() override { return &events; }
    ZEBString getName() const override { return ZEBString("FakeContext"); }
    zeb::thread::IThread* thread() override { return &events.fakeThread; }
    zeb::time::ITimerService* timerService() override { return nullptr; }
    zeb::datapoint::IDatapointServer* datapointServer() override { return nullptr; }
    zeb::mail::IMailService* mailService() override { return nullptr; }
    zeb::messaging::IMessageService* messageService() override { return &messages; }

    zeb::test::FakeEventService events;
    zeb::messaging::MessageEndPointPtr endPoint;
    zeb::activecxt::detail::ACMessageService messages;
};

// Records the events dispatched to it, on whatever thread.
class RecordingDispatcher : public zeb::events::IEventDispatcher {
public:
    void dispatch(const zeb::events::EventPtr& spEvent) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(spEvent);
    }
    std::vector<zeb::events::EventPtr> events() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    std::size_t count() const { return events().size(); }
    void clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<zeb::events::EventPtr> m_events;
};

// A shared pointer to an object the test owns.
template <class T> std::shared_ptr<T> borrowed(T& object) {
    return std::shared_ptr<T>(&object, [](T*) {});
}

} // namespace servicetest

ZEB_SERVICE_AVAILABLE_EVENT_KEY(servicetest::TestService, "{7e570031-0000-4000-8000-000000000001}")
ZEB_SERVICE_AVAILABLE_EVENT_KEY(servicetest::OtherService, "{7e570031-0000-4000-8000-000000000002}")
