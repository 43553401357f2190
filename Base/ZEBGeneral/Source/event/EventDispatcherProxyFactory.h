#pragma once

// The proxies that stand for dispatchers across nodes, and the factory of one node among
// several in a process.

#include <array>
#include <boost/serialization/export.hpp>
#include <boost/serialization/split_member.hpp>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "Base/ZEBGeneral/Source/event/IEventDispatcher.h"
#include "Base/ZEBGeneral/Source/event/SystemEventDispatcherProxyFactory.h"
#include "Base/ZEBGeneral/Source/event/detail/EventDispatcherProxyFactory.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/Address.h"

namespace zeb::serialization {
class IOutputArchive;
class IInputArchive;
} // namespace zeb::serialization

namespace zeb::kvtnet::node {
class IKvtNodeManager;
}

namespace zeb::events {

namespace detail {

// Stands for one dispatcher of the node where it was made (its origin node). Made there it
// has no address and only travels; loaded on another node it sends every event back to the
// origin, wrapped in a DistributedDispatchEvent for the dispatcher's id.
class LocalEventDispatcherProxy : public IEventDispatcher {
public:
    using NodeGuid = detail::NodeGuid;

    // Used only by the loader.
    LocalEventDispatcherProxy() = default;
    // A proxy bound to the distributed dispatcher of one node (several nodes in one process).
    LocalEventDispatcherProxy(const NodeGuid& nodeId, std::int32_t dispatcherId,
                              IEventDispatcher* pDistributed)
        : m_nodeId(nodeId), m_dispatcherId(dispatcherId), m_pDistributedDispatcher(pDistributed) {}

    // The process-wide settings, written once at start-up.
    static void setup(IEventDispatcher* pDistributedDispatcher,
                      zeb::kvtnet::node::IKvtNodeManager* pKvtNodeManager);
    // A new proxy without address, owned by the caller. IllegalStateException "Distributed
    // dispatcher is not set" or "Kvt node manager is not set" before setup.
    static LocalEventDispatcherProxy* create(const NodeGuid& nodeId, std::int32_t dispatcherId);

    // IllegalStateException "No valid remote address" on the node that made it.
    void dispatch(const EventPtr& spEvent) override;

    std::int32_t dispatcherId() const { return m_dispatcherId; }
    const NodeGuid& nodeId() const { return m_nodeId; }
    const zeb::kvtnet::service::AddressPtr& remoteAddress() const { return m_spRemoteAddress; }

    // The node GUID of a module (the module number in the first four bytes, little-endian).
    static NodeGuid guidOfModule(std::int32_t module);
    static std::int32_t moduleOfGuid(const NodeGuid& guid);

    // Base part (empty), the 16 GUID bytes, the id. Loading resolves the GUID through the node
    // manager (SerializationException "Remote node not found" when it knows none).
    void save(zeb::serialization::IOutputArchive& archive, unsigned int version) const;
    void load(zeb::serialization::IInputArchive& archive, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    static constexpr const char* kExportKey = "{70e6d8a6-f8da-4851-a96a-7784a29efcb1}";

    // Test support: clears the process-wide settings.
    static void resetSettingsForTest();

private:
    NodeGuid m_nodeId{};
    std::int32_t m_dispatcherId = 0;
    zeb::kvtnet::service::AddressPtr m_spRemoteAddress;
    IEventDispatcher* m_pDistributedDispatcher = nullptr;
};

// Stands for the event registry (dispatcher id 0) of another node. Not serialisable.
class RemoteEventDispatcherProxy : public IEventDispatcher {
public:
    // Asserts the address not null ("spRemoteAddress").
    RemoteEventDispatcherProxy(const zeb::kvtnet::service::AddressPtr& spRemoteAddress,
                               IEventDispatcher* pDistributed);

    static void setup(IEventDispatcher* pDistributedDispatcher);
    // Owned by the caller. IllegalStateException "Distributed dispatcher not set" before setup.
    static RemoteEventDispatcherProxy* create(const zeb::kvtnet::service::AddressPtr& spRemoteAddress);

    void dispatch(const EventPtr& spEvent) override;
    const zeb::kvtnet::service::AddressPtr& remoteAddress() const { return m_spRemoteAddress; }

    static void resetSettingsForTest();

private:
    zeb::kvtnet::service::AddressPtr m_spRemoteAddress;
    IEventDispatcher* m_pDistributedDispatcher;
};

int localEventDispatcherProxyExportAnchor();
inline const int kLocalEventDispatcherProxyExportAnchor = localEventDispatcherProxyExportAnchor();

} // namespace detail

// The factory of one node when several nodes share a process (tests, tools): its proxies are
// bound to that node's distributed dispatcher instead of the process-wide settings.
class NodeEventDispatcherProxyFactory
    : public detail::EventDispatcherProxyFactory<detail::RemoteEventDispatcherProxy,
                                                 detail::LocalEventDispatcherProxy> {
public:
    NodeEventDispatcherProxyFactory(std::int32_t ownModule, IEventDispatcher* pDistributedDispatcher);

    IEventDispatcher* distributedDispatcher() const { return m_pDistributedDispatcher; }
    std::int32_t ownModule() const { return m_ownModule; }

    // Proxies loaded (and services saved) on this thread while a scope is alive belong to the
    // scope's node (a transport sets it while it packs or unpacks); otherwise to the system
    // factory's node.
    class LoadingScope {
    public:
        explicit LoadingScope(NodeEventDispatcherProxyFactory* pFactory);
        ~LoadingScope();
        LoadingScope(const LoadingScope&) = delete;
        LoadingScope& operator=(const LoadingScope&) = delete;

    private:
        NodeEventDispatcherProxyFactory* m_pPrevious;
    };
    static NodeEventDispatcherProxyFactory* loadingFactory();

protected:
    IEventDispatcher* makeLocalProxy(const detail::NodeGuid& nodeId, std::int32_t id) override;
    IEventDispatcher* makeRemoteProxy(const zeb::kvtnet::service::AddressPtr& spAddress) override;

private:
    std::int32_t m_ownModule;
    IEventDispatcher* m_pDistributedDispatcher;
};

using EventDispatcherProxyFactory = NodeEventDispatcherProxyFactory;

} // namespace zeb::events

BOOST_CLASS_EXPORT_KEY2(zeb::events::detail::LocalEventDispatcherProxy,
                        "{70e6d8a6-f8da-4851-a96a-7784a29efcb1}")
