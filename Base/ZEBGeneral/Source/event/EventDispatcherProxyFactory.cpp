#include "Base/ZEBGeneral/Source/event/EventDispatcherProxyFactory.h"

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/serialization/SerializationException.h"
#include "Base/ZEBBasic/Source/serialization/SerializationExport.h"
#include "Base/ZEBGeneral/Source/event/DistributedDispatchEvent.h"
#include "Base/ZEBGeneral/Source/kvtnet/node/IKvtNodeManager.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/ModuleAddressTable.h"

namespace zeb::events {

namespace {
thread_local NodeEventDispatcherProxyFactory* t_loadingFactory = nullptr;

// Written once at start-up by the system factory's init, read without a lock afterwards.
IEventDispatcher* g_pLocalDistributedDispatcher = nullptr;
zeb::kvtnet::node::IKvtNodeManager* g_pLocalNodeManager = nullptr;
IEventDispatcher* g_pRemoteDistributedDispatcher = nullptr;
} // namespace

namespace detail {

void LocalEventDispatcherProxy::setup(IEventDispatcher* pDistributedDispatcher,
                                      zeb::kvtnet::node::IKvtNodeManager* pKvtNodeManager) {
    g_pLocalDistributedDispatcher = pDistributedDispatcher;
    g_pLocalNodeManager = pKvtNodeManager;
}

void LocalEventDispatcherProxy::resetSettingsForTest() {
    g_pLocalDistributedDispatcher = nullptr;
    g_pLocalNodeManager = nullptr;
}

LocalEventDispatcherProxy* LocalEventDispatcherProxy::create(const NodeGuid& nodeId,
                                                             std::int32_t dispatcherId) {
    if (g_pLocalDistributedDispatcher == nullptr) {
        ZEB_THROW(zeb::exception::IllegalStateException, "Distributed dispatcher is not set");
    }
    if (g_pLocalNodeManager == nullptr) {
        ZEB_THROW(zeb::exception::IllegalStateException, "Kvt node manager is not set");
    }
    return new LocalEventDispatcherProxy(nodeId, dispatcherId, g_pLocalDistributedDispatcher);
}

void LocalEventDispatcherProxy::dispatch(const EventPtr& spEvent) {
    if (!m_spRemoteAddress || m_pDistributedDispatcher == nullptr) {
        ZEB_THROW(zeb::exception::IllegalStateException, "No valid remote address");
    }
    m_pDistributedDispatcher->dispatch(
        EventPtr(new DistributedDispatchEvent(spEvent, m_spRemoteAddress, m_dispatcherId)));
}

LocalEventDispatcherProxy::NodeGuid LocalEventDispatcherProxy::guidOfModule(std::int32_t module) {
    NodeGuid guid{};
    const auto value = static_cast<std::uint32_t>(module);
    for (int i = 0; i < 4; ++i) {
        guid[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    return guid;
}

std::int32_t LocalEventDispatcherProxy::moduleOfGuid(const NodeGuid& guid) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value |= static_cast<std::uint32_t>(guid[static_cast<std::size_t>(i)]) << (8 * i);
    }
    return static_cast<std::int32_t>(value);
}

void LocalEventDispatcherProxy::save(zeb::serialization::IOutputArchive& archive, unsigned int) const {
    archive << boost::serialization::base_object<IEventDispatcher>(*this);
    archive.save_binary(m_nodeId.data(), m_nodeId.size());
    archive << m_dispatcherId;
}

void LocalEventDispatcherProxy::load(zeb::serialization::IInputArchive& archive, unsigned int) {
    NodeEventDispatcherProxyFactory* pScope = t_loadingFactory;
    if (pScope == nullptr) {
        if (g_pLocalDistributedDispatcher == nullptr) {
            ZEB_THROW(zeb::exception::SerializationException, "Distributed dispatcher is not set");
        }
        if (g_pLocalNodeManager == nullptr) {
            ZEB_THROW(zeb::exception::SerializationException, "Kvt node manager is not set");
        }
    }
    archive >> boost::serialization::base_object<IEventDispatcher>(*this);
    archive.load_binary(m_nodeId.data(), m_nodeId.size());
    archive >> m_dispatcherId;
    if (pScope != nullptr) {
        // Nodes sharing a process are known by module number.
        m_spRemoteAddress = zeb::kvtnet::service::moduleAddressOf(moduleOfGuid(m_nodeId));
        m_pDistributedDispatcher = pScope->distributedDispatcher();
        return;
    }
    const zeb::kvtnet::node::KvtNodePtr spNode = g_pLocalNodeManager->getNode(m_nodeId);
    if (!spNode) {
        ZEB_THROW(zeb::exception::SerializationException, "Remote node not found");
    }
    m_spRemoteAddress = spNode->getAddress();
    m_pDistributedDispatcher = g_pLocalDistributedDispatcher;
}

RemoteEventDispatcherProxy::RemoteEventDispatcherProxy(
    const zeb::kvtnet::service::AddressPtr& spRemoteAddress, IEventDispatcher* pDistributed)
    : m_spRemoteAddress(spRemoteAddress), m_pDistributedDispatcher(pDistributed) {
    zeb::assert::assertNotNull(spRemoteAddress.get(), "spRemoteAddress", __FILE__, __LINE__);
}

void RemoteEventDispatcherProxy::setup(IEventDispatcher* pDistributedDispatcher) {
    g_pRemoteDistributedDispatcher = pDistributedDispatcher;
}

void RemoteEventDispatcherProxy::resetSettingsForTest() {
    g_pRemoteDistributedDispatcher = nullptr;
}

RemoteEventDispatcherProxy*
RemoteEventDispatcherProxy::create(const zeb::kvtnet::service::AddressPtr& spRemoteAddress) {
    zeb::assert::assertNotNull(spRemoteAddress.get(), "spRemoteAddress", __FILE__, __LINE__);
    if (g_pRemoteDistributedDispatcher == nullptr) {
        ZEB_THROW(zeb::exception::IllegalStateException, "Distributed dispatcher not set");
    }
    return new RemoteEventDispatcherProxy(spRemoteAddress, g_pRemoteDistributedDispatcher);
}

void RemoteEventDispatcherProxy::dispatch(const EventPtr& spEvent) {
    m_pDistributedDispatcher->dispatch(EventPtr(new DistributedDispatchEvent(spEvent, m_spRemoteAddress, 0)));
}

int localEventDispatcherProxyExportAnchor() {
    boost::serialization::void_cast_register<LocalEventDispatcherProxy, IEventDispatcher>();
    return 0;
}

} // namespace detail

NodeEventDispatcherProxyFactory::NodeEventDispatcherProxyFactory(std::int32_t ownModule,
                                                                 IEventDispatcher* pDistributedDispatcher)
    : detail::EventDispatcherProxyFactory<detail::RemoteEventDispatcherProxy,
                                          detail::LocalEventDispatcherProxy>(
          detail::LocalEventDispatcherProxy::guidOfModule(ownModule), 0),
      m_ownModule(ownModule), m_pDistributedDispatcher(pDistributedDispatcher) {}

IEventDispatcher* NodeEventDispatcherProxyFactory::makeLocalProxy(const detail::NodeGuid& nodeId,
                                                                  std::int32_t id) {
    return new detail::LocalEventDispatcherProxy(nodeId, id, m_pDistributedDispatcher);
}

IEventDispatcher*
NodeEventDispatcherProxyFactory::makeRemoteProxy(const zeb::kvtnet::service::AddressPtr& spAddress) {
    return new detail::RemoteEventDispatcherProxy(spAddress, m_pDistributedDispatcher);
}

NodeEventDispatcherProxyFactory::LoadingScope::LoadingScope(NodeEventDispatcherProxyFactory* pFactory)
    : m_pPrevious(t_loadingFactory) {
    t_loadingFactory = pFactory;
}

NodeEventDispatcherProxyFactory::LoadingScope::~LoadingScope() {
    t_loadingFactory = m_pPrevious;
}

NodeEventDispatcherProxyFactory* NodeEventDispatcherProxyFactory::loadingFactory() {
    return t_loadingFactory;
}

} // namespace zeb::events

BOOST_CLASS_EXPORT_IMPLEMENT(zeb::events::detail::LocalEventDispatcherProxy)
