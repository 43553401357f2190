#pragma once

// The maker of dispatcher proxies and keeper of the numbers under which other nodes address
// this process's dispatchers (id 0 is always the process's event registry).

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBGeneral/Source/event/IEventDispatcher.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/Address.h"

namespace zeb::events::detail {

class IEventDispatcherProxyFactory {
public:
    // A new serialisable proxy for a dispatcher of this process; the same dispatcher always
    // gets the same id.
    virtual std::shared_ptr<IEventDispatcher> createProxy(IEventDispatcher* pDispatcher) = 0;
    // A new proxy that sends what it is given to the registry (id 0) of that node.
    virtual std::shared_ptr<IEventDispatcher>
    createRemoteProxy(const zeb::kvtnet::service::AddressPtr& spAddress) = 0;
    // NoSuchElementException "The requested interface id was not created by this factory".
    virtual IEventDispatcher* getDispatcher(std::int32_t id) = 0;
    virtual void setDefaultDispatcher(IEventDispatcher* pDispatcher) = 0;
    virtual ~IEventDispatcherProxyFactory() = default;

    // Older names of the two operations, kept for the callers that still use them.
    std::shared_ptr<IEventDispatcher> createLocalProxy(IEventDispatcher* pDispatcher) {
        return createProxy(pDispatcher);
    }
    void registerDefault(IEventDispatcher* pDispatcher) { setDefaultDispatcher(pDispatcher); }
};

using NodeGuid = std::array<std::uint8_t, 16>;

// RemoteProxy::create(address) and LocalProxy::create(node GUID, id) make the proxies; both
// return a new object owned by the caller.
template <class RemoteProxy, class LocalProxy>
class EventDispatcherProxyFactory : public IEventDispatcherProxyFactory {
public:
    EventDispatcherProxyFactory(const NodeGuid& nodeId, std::int32_t firstId)
        : m_nodeId(nodeId), m_nextId(firstId) {}

    std::shared_ptr<IEventDispatcher> createProxy(IEventDispatcher* pDispatcher) override {
        const std::int32_t id = idOf(pDispatcher);
        return std::shared_ptr<IEventDispatcher>(makeLocalProxy(m_nodeId, id));
    }

    std::shared_ptr<IEventDispatcher>
    createRemoteProxy(const zeb::kvtnet::service::AddressPtr& spAddress) override {
        return std::shared_ptr<IEventDispatcher>(makeRemoteProxy(spAddress));
    }

    IEventDispatcher* getDispatcher(std::int32_t id) override {
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_dispatcherOfId.find(id);
        if (it == m_dispatcherOfId.end()) {
            ZEB_THROW(zeb::exception::NoSuchElementException,
                      "The requested interface id was not created by this factory");
        }
        return it->second;
    }

    void setDefaultDispatcher(IEventDispatcher* pDispatcher) override {
        std::lock_guard<std::mutex> lock(m_lock);
        m_dispatcherOfId[0] = pDispatcher;
        m_idOfDispatcher[pDispatcher] = 0;
    }

    const NodeGuid& nodeId() const { return m_nodeId; }

protected:
    // The id of the dispatcher, handing out the next one when it has none yet.
    std::int32_t idOf(IEventDispatcher* pDispatcher) {
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_idOfDispatcher.find(pDispatcher);
        if (it != m_idOfDispatcher.end()) {
            return it->second;
        }
        const std::int32_t id = ++m_nextId;
        m_idOfDispatcher.emplace(pDispatcher, id);
        m_dispatcherOfId[id] = pDispatcher;
        return id;
    }

    virtual IEventDispatcher* makeLocalProxy(const NodeGuid& nodeId, std::int32_t id) {
        return LocalProxy::create(nodeId, id);
    }
    virtual IEventDispatcher* makeRemoteProxy(const zeb::kvtnet::service::AddressPtr& spAddress) {
        return RemoteProxy::create(spAddress);
    }

private:
    NodeGuid m_nodeId;
    std::int32_t m_nextId;
    std::map<IEventDispatcher*, std::int32_t> m_idOfDispatcher;
    std::map<std::int32_t, IEventDispatcher*> m_dispatcherOfId;
    // "EventDispatcherProxyFactory"
    std::mutex m_lock;
};

} // namespace zeb::events::detail

namespace zeb::events {
using detail::IEventDispatcherProxyFactory;
} // namespace zeb::events
