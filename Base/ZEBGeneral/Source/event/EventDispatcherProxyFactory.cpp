#include "Base/ZEBGeneral/Source/event/EventDispatcherProxyFactory.h"

#include <atomic>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/Singleton.h"
#include "Base/ZEBBasic/Source/serialization/SerializationExport.h"
#include "Base/ZEBBasic/Source/GlobalModuleInfo.h"
#include "Base/ZEBGeneral/Source/event/DistributedDispatchEvent.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/ModuleAddressTable.h"

namespace zeb::events {

namespace {
thread_local EventDispatcherProxyFactory* t_loadingFactory = nullptr;
std::atomic<EventDispatcherProxyFactory*> s_systemFactory{nullptr};
} // namespace

namespace detail {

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
    archive.save_binary(m_nodeId.data(), m_nodeId.size());
    archive << m_dispatcherId;
}

void LocalEventDispatcherProxy::load(zeb::serialization::IInputArchive& archive, unsigned int) {
    archive.load_binary(m_nodeId.data(), m_nodeId.size());
    archive >> m_dispatcherId;
    m_spRemoteAddress = zeb::kvtnet::service::moduleAddressOf(moduleOfGuid(m_nodeId));
    EventDispatcherProxyFactory* pFactory = t_loadingFactory;
    if (pFactory == nullptr) {
        pFactory = s_systemFactory.load(std::memory_order_acquire);
    }
    m_pDistributedDispatcher = pFactory != nullptr ? pFactory->distributedDispatcher() : nullptr;
}

RemoteEventDispatcherProxy::RemoteEventDispatcherProxy(const zeb::kvtnet::service::AddressPtr& spNode,
                                                       IEventDispatcher* pDistributed)
    : m_spRemoteAddress(spNode), m_pDistributedDispatcher(pDistributed) {
    zeb::assert::assertNotNull(spNode.get(), "spNode", __FILE__, __LINE__);
}

void RemoteEventDispatcherProxy::dispatch(const EventPtr& spEvent) {
    m_pDistributedDispatcher->dispatch(EventPtr(new DistributedDispatchEvent(spEvent, m_spRemoteAddress, 0)));
}

int localEventDispatcherProxyExportAnchor() {
    boost::serialization::void_cast_register<LocalEventDispatcherProxy, IEventDispatcher>();
    return 0;
}

} // namespace detail

EventDispatcherProxyFactory::EventDispatcherProxyFactory(std::int32_t ownModule,
                                                         IEventDispatcher* pDistributedDispatcher)
    : m_ownModule(ownModule), m_pDistributedDispatcher(pDistributedDispatcher) {}

std::shared_ptr<IEventDispatcher>
EventDispatcherProxyFactory::createLocalProxy(IEventDispatcher* pDispatcher) {
    std::int32_t id = 0;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_idOfDispatcher.find(pDispatcher);
        if (it == m_idOfDispatcher.end()) {
            id = ++m_nextId;
            m_idOfDispatcher.emplace(pDispatcher, id);
            m_dispatcherOfId[id] = pDispatcher;
        } else {
            id = it->second;
        }
    }
    return std::make_shared<detail::LocalEventDispatcherProxy>(
        detail::LocalEventDispatcherProxy::guidOfModule(m_ownModule), id, m_pDistributedDispatcher);
}

std::shared_ptr<IEventDispatcher>
EventDispatcherProxyFactory::createRemoteProxy(const zeb::kvtnet::service::AddressPtr& spNode) {
    return std::make_shared<detail::RemoteEventDispatcherProxy>(spNode, m_pDistributedDispatcher);
}

IEventDispatcher* EventDispatcherProxyFactory::getDispatcher(std::int32_t id) {
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_dispatcherOfId.find(id);
    if (it == m_dispatcherOfId.end()) {
        ZEB_THROW(zeb::exception::NoSuchElementException,
                  "The requested interface id was not created by this factory");
    }
    return it->second;
}

void EventDispatcherProxyFactory::registerDefault(IEventDispatcher* pDispatcher) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_dispatcherOfId[0] = pDispatcher;
    m_idOfDispatcher[pDispatcher] = 0;
}

EventDispatcherProxyFactory::LoadingScope::LoadingScope(EventDispatcherProxyFactory* pFactory)
    : m_pPrevious(t_loadingFactory) {
    t_loadingFactory = pFactory;
}

EventDispatcherProxyFactory::LoadingScope::~LoadingScope() {
    t_loadingFactory = m_pPrevious;
}

EventDispatcherProxyFactory* EventDispatcherProxyFactory::loadingFactory() {
    return t_loadingFactory;
}

void SystemEventDispatcherProxyFactory::initialize(IEventDispatcher* pDistributedDispatcher,
                                                   zeb::kvtnet::node::IKvtNodeManager* pKvtNodeManager) {
    SingletonLock lock;
    if (s_systemFactory.load() != nullptr) {
        ZEB_THROW(zeb::exception::IllegalStateException, "Already initialized");
    }
    zeb::assert::assertNotNull(pDistributedDispatcher, "pDistributedDispatcher", __FILE__, __LINE__);
    zeb::assert::assertNotNull(pKvtNodeManager, "pKvtNodeManager", __FILE__, __LINE__);
    s_systemFactory.store(new EventDispatcherProxyFactory(
        zeb::GlobalModuleInfo::instance().moduleInfo().ownModuleNumber(), pDistributedDispatcher));
}

EventDispatcherProxyFactory& SystemEventDispatcherProxyFactory::instance() {
    EventDispatcherProxyFactory* p = s_systemFactory.load(std::memory_order_acquire);
    if (p == nullptr) {
        ZEB_THROW(zeb::exception::IllegalStateException, "Not initialized");
    }
    return *p;
}

bool SystemEventDispatcherProxyFactory::isInitialized() {
    return s_systemFactory.load() != nullptr;
}

void SystemEventDispatcherProxyFactory::resetForTest() {
    s_systemFactory.store(nullptr);
}

} // namespace zeb::events

BOOST_CLASS_EXPORT_IMPLEMENT(zeb::events::detail::LocalEventDispatcherProxy)
