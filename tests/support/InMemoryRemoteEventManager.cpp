#include "tests/support/InMemoryRemoteEventManager.h"

#include <algorithm>
#include <boost/shared_ptr.hpp>
#include <sstream>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/serialization/BinaryInputArchiveBuilder.h"
#include "Base/ZEBBasic/Source/serialization/BinaryOutputArchiveBuilder.h"
#include "Base/ZEBBasic/Source/serialization/IInputArchive.h"
#include "Base/ZEBBasic/Source/serialization/IOutputArchive.h"
#include "Base/ZEBGeneral/Source/event/detail/RegistryOperationEvents.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/ModuleAddressTable.h"

namespace zeb::test {

void InMemoryEventBus::attach(std::int32_t module, InMemoryRemoteEventManager* pManager) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_nodes[module] = pManager;
}

void InMemoryEventBus::detach(std::int32_t module) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_nodes.erase(module);
}

InMemoryRemoteEventManager* InMemoryEventBus::find(std::int32_t module) {
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_nodes.find(module);
    return it == m_nodes.end() ? nullptr : it->second;
}

InMemoryRemoteEventManager::InMemoryRemoteEventManager(InMemoryEventBus& bus, std::int32_t ownModule,
                                                       zeb::events::EventDispatcherProxyFactory* pFactory)
    : m_bus(bus), m_ownModule(ownModule), m_pFactory(pFactory) {
    m_bus.attach(ownModule, this);
}

InMemoryRemoteEventManager::~InMemoryRemoteEventManager() {
    m_bus.detach(m_ownModule);
}

void InMemoryRemoteEventManager::addListener(zeb::events::IEventDispatcher* pListener) {
    zeb::assert::assertNotNull(pListener, "pListener", __FILE__, __LINE__);
    std::lock_guard<std::mutex> lock(m_lock);
    if (std::find(m_listeners.begin(), m_listeners.end(), pListener) == m_listeners.end()) {
        m_listeners.push_back(pListener);
    }
}

void InMemoryRemoteEventManager::removeListener(zeb::events::IEventDispatcher* pListener) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), pListener), m_listeners.end());
}

std::string InMemoryRemoteEventManager::pack(const zeb::events::DistributedDispatchEvent& envelope) {
    std::ostringstream out;
    {
        boost::shared_ptr<zeb::serialization::IOutputArchive> archive;
        zeb::serialization::BinaryOutputArchiveBuilder().create(archive, out);
        const zeb::events::Event* pEvent = &envelope;
        *archive << pEvent;
    }
    return out.str();
}

void InMemoryRemoteEventManager::send(const zeb::events::DistributedDispatchEvent& envelope,
                                      const zeb::kvtnet::service::AddressPtr& spNode) {
    const auto* pModule = dynamic_cast<const zeb::kvtnet::service::ModuleAddress*>(spNode.get());
    if (pModule == nullptr) {
        return;
    }
    InMemoryRemoteEventManager* pPeer = m_bus.find(pModule->module());
    if (pPeer == nullptr) {
        return;
    }
    std::string packet;
    {
        // Services of this node leave it as proxies made by this node's factory.
        zeb::events::EventDispatcherProxyFactory::LoadingScope scope(m_pFactory);
        packet = pack(envelope);
    }
    ++m_sent;
    pPeer->receive(packet, m_ownModule);
}

void InMemoryRemoteEventManager::receive(const std::string& packet, std::int32_t fromModule) {
    zeb::events::EventPtr spEnvelope;
    try {
        zeb::events::EventDispatcherProxyFactory::LoadingScope scope(m_pFactory);
        std::istringstream in(packet);
        boost::shared_ptr<zeb::serialization::IInputArchive> archive;
        zeb::serialization::BinaryInputArchiveBuilder().create(archive, in);
        zeb::events::Event* pEvent = nullptr;
        *archive >> pEvent;
        spEnvelope.reset(pEvent);
    } catch (const std::exception& e) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_lastDropReason = e.what();
        ++m_dropped;
        return;
    }
    std::vector<zeb::events::IEventDispatcher*> listeners;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        listeners = m_listeners;
    }
    zeb::events::EventPtr spReceived(new zeb::events::detail::EvDistributedEventReceived(
        spEnvelope, zeb::kvtnet::service::moduleAddressOf(fromModule)));
    for (zeb::events::IEventDispatcher* pListener : listeners) {
        pListener->dispatch(spReceived);
    }
}

std::string InMemoryRemoteEventManager::lastDropReason() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_lastDropReason;
}

} // namespace zeb::test
