#include "Base/ZEBGeneral/Source/event/RemoteEventDispatcherProvider.h"

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/DeveloperLog.h"
#include "Base/ZEBGeneral/Source/event/EventDispatcherProxyFactory.h"
#include "Base/ZEBGeneral/Source/event/EventDispatcherRegistry.h"

namespace zeb::events {

namespace detail {

namespace {
// The text of a failure for the assert report.
const char* textOf(const std::exception& e) {
    if (const auto* pBase = dynamic_cast<const zeb::exception::BaseException*>(&e)) {
        return pBase->message();
    }
    return e.what();
}
} // namespace

RemoteEventDispatcherProviderImpl::RemoteEventDispatcherProviderImpl(
    IEventRegistry* pEventRegistry, IEventDispatcherProxyFactory* pProxyFactory, IEventService* pEventService,
    const std::shared_ptr<DispatcherLookupCall>& spSyncCall,
    const std::shared_ptr<IRemoteEventManager>& spRemoteEventManager, EventDispatcherRegistry* pEDRegistry)
    : m_pEventRegistry(pEventRegistry), m_pEventService(pEventService), m_pProxyFactory(pProxyFactory),
      m_spSyncCall(spSyncCall), m_pEDRegistry(pEDRegistry), m_spRemoteEventManager(spRemoteEventManager) {
    zeb::assert::assertNotNull(pEventRegistry, "pEventRegistry", __FILE__, __LINE__);
    zeb::assert::assertNotNull(pProxyFactory, "pProxyFactory", __FILE__, __LINE__);
    zeb::assert::assertNotNull(pEventService, "pEventService", __FILE__, __LINE__);
    zeb::assert::assertNotNull(spSyncCall.get(), "spSyncCall", __FILE__, __LINE__);
    zeb::assert::assertNotNull(spRemoteEventManager.get(), "spRemoteEventManager", __FILE__, __LINE__);
    zeb::assert::assertNotNull(pEDRegistry, "pEDRegistry", __FILE__, __LINE__);
    m_pEventService->addHandler(this);
    m_spRemoteEventManager->addListener(m_pEventService);
    m_pEventRegistry->subscribe(&m_requestSubscription, m_pEventService);
}

RemoteEventDispatcherProviderImpl::~RemoteEventDispatcherProviderImpl() {
    try {
        m_pEventService->removeHandler(this);
        m_spRemoteEventManager->removeListener(m_pEventService);
        m_pEventRegistry->unsubscribe(&m_requestSubscription);
    } catch (...) {
    }
}

IEventDispatcher*
RemoteEventDispatcherProviderImpl::getNodeDispatcher(const zeb::kvtnet::service::AddressPtr& spNode) {
    std::lock_guard<std::mutex> lock(m_nodeLock);
    auto it = m_nodeDispatchers.find(spNode);
    if (it == m_nodeDispatchers.end()) {
        it = m_nodeDispatchers.emplace(spNode, m_pProxyFactory->createRemoteProxy(spNode)).first;
    }
    return it->second.get();
}

IEventDispatcher*
RemoteEventDispatcherProviderImpl::getProcessDispatcher(const zeb::kvtnet::service::AddressPtr& spNode,
                                                        const ProcessIdent& process) {
    {
        std::lock_guard<std::mutex> lock(m_processLock);
        auto it = m_processDispatchers.find(process);
        if (it != m_processDispatchers.end()) {
            return it->second.get();
        }
    }
    EventPtr spRequest(new EventDispatcherRequestEvent(process));
    IEventDispatcher* pNode = getNodeDispatcher(spNode);
    boost::intrusive_ptr<EventDispatcherReplyEvent> spReply;
    try {
        spReply = m_spSyncCall->call(*pNode, spRequest);
    } catch (const zeb::exception::RequestTimeoutException&) {
        return nullptr;
    }
    if (!spReply || !spReply->dispatcher()) {
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(m_processLock);
    auto it = m_processDispatchers.emplace(process, spReply->dispatcher()).first;
    return it->second.get();
}

void RemoteEventDispatcherProviderImpl::handle(const DistributedDispatchEvent& event) {
    if (!event.node()) {
        writeDeveloperLog(ZEBString("RemoteEventDispatcherProvider: envelope without target node dropped"),
                          0);
        return;
    }
    try {
        m_spRemoteEventManager->send(event, event.node());
    } catch (const std::exception& e) {
        // An event that cannot be sent is lost; the registry context goes on.
        AssertHandler::instance().assertFailedFormat(__FILE__, __LINE__, "sending envelope: %s", textOf(e));
    }
}

void RemoteEventDispatcherProviderImpl::handle(const EventDispatcherRequestEvent& event) {
    // Only a wrapped request can be answered; a bare one names nobody to reply to.
    if (dynamic_cast<const EventDispatcherRequestEventD*>(&event) == nullptr) {
        return;
    }
    // The question comes from another node: whatever goes wrong here must not end the
    // registry context. A process not known here is answered at once with an empty reply,
    // which the asking node takes as "no dispatcher" without waiting for its time-out.
    std::shared_ptr<IEventDispatcher> spProxy;
    try {
        spProxy = m_pProxyFactory->createProxy(m_pEDRegistry->getDispatcher(event.processIdent()));
    } catch (const std::exception& e) {
        AssertHandler::instance().assertFailedFormat(__FILE__, __LINE__, "dispatcher request: %s", textOf(e));
    }
    try {
        m_spSyncCall->reply(event, EventPtr(new EventDispatcherReplyEvent(spProxy)));
    } catch (const std::exception& e) {
        AssertHandler::instance().assertFailedFormat(__FILE__, __LINE__, "dispatcher reply: %s", textOf(e));
    }
}

void RemoteEventDispatcherProviderImpl::handle(const EvDistributedEventReceived& event) {
    const auto* pEnvelope = dynamic_cast<const DistributedDispatchEvent*>(event.event().get());
    if (pEnvelope == nullptr || !pEnvelope->event()) {
        writeDeveloperLog(ZEBString("RemoteEventDispatcherProvider: received envelope without event dropped"),
                          0);
        return;
    }
    // An id this node never issued, or a target that refuses the event, drops the event; the
    // registry context goes on serving.
    try {
        IEventDispatcher* pTarget = m_pProxyFactory->getDispatcher(pEnvelope->dispatcherId());
        if (pTarget == nullptr) {
            return;
        }
        if (auto* pAware = dynamic_cast<IOriginAware*>(pEnvelope->event().get())) {
            pAware->setOrigin(event.sender());
        }
        pTarget->dispatch(pEnvelope->event());
    } catch (const std::exception& e) {
        AssertHandler::instance().assertFailedFormat(__FILE__, __LINE__, "received envelope for id %d: %s",
                                                     static_cast<int>(pEnvelope->dispatcherId()), textOf(e));
    }
}

} // namespace detail

RemoteEventDispatcherProvider::RemoteEventDispatcherProvider(
    IEventRegistry* pEventRegistry, IEventDispatcherProxyFactory* pProxyFactory, IEventService* pEventService,
    const std::shared_ptr<DispatcherLookupCall>& spSyncCall,
    const std::shared_ptr<IRemoteEventManager>& spRemoteEventManager, EventDispatcherRegistry* pEDRegistry)
    : m_pImpl(new detail::RemoteEventDispatcherProviderImpl(pEventRegistry, pProxyFactory, pEventService,
                                                            spSyncCall, spRemoteEventManager, pEDRegistry)) {}

RemoteEventDispatcherProvider::~RemoteEventDispatcherProvider() {
    try {
        delete m_pImpl;
    } catch (...) {
    }
}

IEventDispatcher* RemoteEventDispatcherProvider::getProcessDispatcher(const AddressPtr& spAddress,
                                                                      const ProcessIdent& process) {
    return m_pImpl->getProcessDispatcher(spAddress, process);
}

IEventDispatcher* RemoteEventDispatcherProvider::getRegistryDispatcher(const AddressPtr& spAddress) {
    return m_pImpl->getNodeDispatcher(spAddress);
}

} // namespace zeb::events
