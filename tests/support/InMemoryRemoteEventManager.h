#pragma once

// Joins the event registries of several nodes in one process until the network exists: each
// node has one manager on a shared bus; send packs the envelope into a binary archive and
// the target node's manager unpacks it (as that node) and hands it to its listeners.

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Base/ZEBGeneral/Source/event/EventDispatcherProxyFactory.h"
#include "Base/ZEBGeneral/Source/event/IRemoteEventManager.h"

namespace zeb::test {

class InMemoryRemoteEventManager;

class InMemoryEventBus {
public:
    void attach(std::int32_t module, InMemoryRemoteEventManager* pManager);
    void detach(std::int32_t module);
    InMemoryRemoteEventManager* find(std::int32_t module);

private:
    std::mutex m_lock;
    std::map<std::int32_t, InMemoryRemoteEventManager*> m_nodes;
};

class InMemoryRemoteEventManager : public zeb::events::IRemoteEventManager {
public:
    InMemoryRemoteEventManager(InMemoryEventBus& bus, std::int32_t ownModule,
                               zeb::events::EventDispatcherProxyFactory* pFactory);
    ~InMemoryRemoteEventManager() override;

    void addListener(zeb::events::IEventDispatcher* pListener) override;
    void removeListener(zeb::events::IEventDispatcher* pListener) override;
    void send(const zeb::events::DistributedDispatchEvent& envelope,
              const zeb::kvtnet::service::AddressPtr& spNode) override;

    // What arrives from another node: unpacked as this node, then dispatched to the
    // listeners. A packet that does not unpack is dropped and counted.
    void receive(const std::string& packet, std::int32_t fromModule);

    static std::string pack(const zeb::events::DistributedDispatchEvent& envelope);

    int sentCount() const { return m_sent.load(); }
    int droppedCount() const { return m_dropped.load(); }
    std::string lastDropReason() const;

private:
    InMemoryEventBus& m_bus;
    std::int32_t m_ownModule;
    zeb::events::EventDispatcherProxyFactory* m_pFactory;
    mutable std::mutex m_lock;
    std::vector<zeb::events::IEventDispatcher*> m_listeners;
    std::atomic<int> m_sent{0};
    std::atomic<int> m_dropped{0};
    std::string m_lastDropReason;
};

} // namespace zeb::test
