#pragma once

// The process-wide dispatcher-proxy factory that every user holds. Until the event registry's
// builder has called init, a placeholder stands behind it; the first operation after init
// creates the real factory, which stays current for the life of the program.

#include "Base/ZEBGeneral/Source/event/detail/EventDispatcherProxyFactory.h"

namespace zeb::kvtnet::node {
class IKvtNodeManager;
}

namespace zeb::events::detail {

class SystemEventDispatcherProxyFactory : public IEventDispatcherProxyFactory {
public:
    // Created on first use under the singleton lock, never destroyed.
    static SystemEventDispatcherProxyFactory& instance();
    // Once, before the proxies are used: IllegalStateException "Already initialized" on a
    // second call; both arguments asserted not null ("pDistributedDispatcher",
    // "pKvtNodeManager"). Creates no factory.
    static void init(IEventDispatcher* pDistributedDispatcher,
                     zeb::kvtnet::node::IKvtNodeManager* pKvtNodeManager);
    static void initialize(IEventDispatcher* pDistributedDispatcher,
                           zeb::kvtnet::node::IKvtNodeManager* pKvtNodeManager) {
        init(pDistributedDispatcher, pKvtNodeManager);
    }
    static bool isInitialized();

    // Forwarded to the current factory; through the placeholder before init they throw
    // IllegalStateException "Not initialized yet".
    std::shared_ptr<IEventDispatcher> createProxy(IEventDispatcher* pDispatcher) override;
    std::shared_ptr<IEventDispatcher>
    createRemoteProxy(const zeb::kvtnet::service::AddressPtr& spAddress) override;
    IEventDispatcher* getDispatcher(std::int32_t id) override;
    void setDefaultDispatcher(IEventDispatcher* pDispatcher) override;

    // Test support: back to the state at program start (not initialised, placeholder current,
    // proxy settings cleared). The real factory made before is left alive.
    static void resetForTest();

private:
    SystemEventDispatcherProxyFactory() = default;
};

} // namespace zeb::events::detail

namespace zeb::events {
using detail::SystemEventDispatcherProxyFactory;
} // namespace zeb::events
