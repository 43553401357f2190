#pragma once

// Proxies that stand for dispatchers across nodes, and the factories that number the local
// dispatchers other nodes may address (id 0 is always the node's event registry).

#include <array>
#include <boost/serialization/export.hpp>
#include <boost/serialization/split_member.hpp>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "Base/ZEBGeneral/Source/event/IEventDispatcher.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/Address.h"

namespace zeb::serialization {
class IOutputArchive;
class IInputArchive;
} // namespace zeb::serialization

namespace zeb::kvtnet::node {
class IKvtNodeManager;
}

namespace zeb::events {

class IEventDispatcherProxyFactory {
public:
    // A serialisable proxy naming this node and the dispatcher's id; the same dispatcher
    // always gets the same id.
    virtual std::shared_ptr<IEventDispatcher> createLocalProxy(IEventDispatcher* pDispatcher) = 0;
    // A proxy that sends what it is given to the registry (id 0) of that node.
    virtual std::shared_ptr<IEventDispatcher>
    createRemoteProxy(const zeb::kvtnet::service::AddressPtr& spNode) = 0;
    // NoSuchElementException "The requested interface id was not created by this factory".
    virtual IEventDispatcher* getDispatcher(std::int32_t id) = 0;
    virtual void registerDefault(IEventDispatcher* pDispatcher) = 0;
    virtual ~IEventDispatcherProxyFactory() = default;
};

namespace detail {

// Stands for one dispatcher of the node where it was made. Loaded on another node it sends
// every event back there, wrapped in a DistributedDispatchEvent.
class LocalEventDispatcherProxy : public IEventDispatcher {
public:
    using NodeGuid = std::array<std::uint8_t, 16>;

    LocalEventDispatcherProxy() = default;
    LocalEventDispatcherProxy(const NodeGuid& nodeId, std::int32_t dispatcherId,
                              IEventDispatcher* pDistributed)
        : m_nodeId(nodeId), m_dispatcherId(dispatcherId), m_pDistributedDispatcher(pDistributed) {}

    // IllegalStateException "No valid remote address" on the node that made it.
    void dispatch(const EventPtr& spEvent) override;

    std::int32_t dispatcherId() const { return m_dispatcherId; }
    const NodeGuid& nodeId() const { return m_nodeId; }
    const zeb::kvtnet::service::AddressPtr& remoteAddress() const { return m_spRemoteAddress; }

    // The node GUID of a module (the module number in the first four bytes, little-endian).
    static NodeGuid guidOfModule(std::int32_t module);
    static std::int32_t moduleOfGuid(const NodeGuid& guid);

    void save(zeb::serialization::IOutputArchive& archive, unsigned int version) const;
    void load(zeb::serialization::IInputArchive& archive, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    static constexpr const char* kExportKey = "{70e6d8a6-f8da-4851-a96a-7784a29efcb1}";

private:
    NodeGuid m_nodeId{};
    std::int32_t m_dispatcherId = 0;
    zeb::kvtnet::service::AddressPtr m_spRemoteAddress;
    IEventDispatcher* m_pDistributedDispatcher = nullptr;
};

// Stands for the event registry of another node.
class RemoteEventDispatcherProxy : public IEventDispatcher {
public:
    RemoteEventDispatcherProxy(const zeb::kvtnet::service::AddressPtr& spNode,
                               IEventDispatcher* pDistributed);
    void dispatch(const EventPtr& spEvent) override;
    const zeb::kvtnet::service::AddressPtr& remoteAddress() const { return m_spRemoteAddress; }

private:
    zeb::kvtnet::service::AddressPtr m_spRemoteAddress;
    IEventDispatcher* m_pDistributedDispatcher;
};

int localEventDispatcherProxyExportAnchor();
inline const int kLocalEventDispatcherProxyExportAnchor = localEventDispatcherProxyExportAnchor();

} // namespace detail

// The factory of one node: numbers its local dispatchers and makes the proxies. Proxies hand
// their envelopes to the node's distributed dispatcher (the event service of its registry
// context).
class EventDispatcherProxyFactory : public IEventDispatcherProxyFactory {
public:
    EventDispatcherProxyFactory(std::int32_t ownModule, IEventDispatcher* pDistributedDispatcher);

    std::shared_ptr<IEventDispatcher> createLocalProxy(IEventDispatcher* pDispatcher) override;
    std::shared_ptr<IEventDispatcher>
    createRemoteProxy(const zeb::kvtnet::service::AddressPtr& spNode) override;
    IEventDispatcher* getDispatcher(std::int32_t id) override;
    void registerDefault(IEventDispatcher* pDispatcher) override;

    IEventDispatcher* distributedDispatcher() const { return m_pDistributedDispatcher; }
    std::int32_t ownModule() const { return m_ownModule; }

    // Proxies loaded (and services saved) on this thread while a scope is alive belong to the
    // scope's node (a transport sets it while it packs or unpacks); otherwise to the system
    // factory's node.
    class LoadingScope {
    public:
        explicit LoadingScope(EventDispatcherProxyFactory* pFactory);
        ~LoadingScope();
        LoadingScope(const LoadingScope&) = delete;
        LoadingScope& operator=(const LoadingScope&) = delete;

    private:
        EventDispatcherProxyFactory* m_pPrevious;
    };
    static EventDispatcherProxyFactory* loadingFactory();

private:
    std::int32_t m_ownModule;
    IEventDispatcher* m_pDistributedDispatcher;
    std::mutex m_lock;
    std::int32_t m_nextId = 0;
    std::map<IEventDispatcher*, std::int32_t> m_idOfDispatcher;
    std::map<std::int32_t, IEventDispatcher*> m_dispatcherOfId;
};

// The process-wide factory.
class SystemEventDispatcherProxyFactory {
public:
    // Once: a second call throws IllegalStateException "Already initialized"; both arguments
    // are asserted not null.
    static void initialize(IEventDispatcher* pDistributedDispatcher,
                           zeb::kvtnet::node::IKvtNodeManager* pKvtNodeManager);
    // IllegalStateException "Not initialized" before initialize.
    static EventDispatcherProxyFactory& instance();
    static bool isInitialized();
    // Test support.
    static void resetForTest();
};

} // namespace zeb::events

BOOST_CLASS_EXPORT_KEY2(zeb::events::detail::LocalEventDispatcherProxy,
                        "{70e6d8a6-f8da-4851-a96a-7784a29efcb1}")
