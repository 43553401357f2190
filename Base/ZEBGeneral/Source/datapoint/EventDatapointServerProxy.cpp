#include "Base/ZEBGeneral/Source/datapoint/EventDatapointServerProxy.h"

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBGeneral/Source/event/IEventService.h"
#include "Base/ZEBGeneral/Source/thread/IThread.h"

namespace zeb::datapoint {

namespace detail {

bool ContextNotifier::inContext() const {
    zeb::thread::IThread* thread = m_service.thread();
    return thread != nullptr && thread->isCurrentThread();
}

void ContextNotifier::changed() {
    if (inContext()) {
        execute();
        return;
    }
    m_service.dispatch(zeb::events::EventPtr(new zeb::events::CommandEvent(shared_from_this(), nullptr)));
}

void ContextNotifier::execute() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_proxy != nullptr) {
        m_notify(*m_proxy);
    }
}

void ContextNotifier::detach() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_proxy = nullptr;
}

} // namespace detail

EventDatapointServerProxy::EventDatapointServerProxy(IDatapointServer& realServer,
                                                     zeb::events::IEventService& eventService)
    : m_realServer(realServer), m_eventService(eventService) {}

EventDatapointServerProxy::~EventDatapointServerProxy() = default;

bool EventDatapointServerProxy::supportsGroup(const GroupConfig& config) const {
    return m_realServer.supportsGroup(config);
}

bool EventDatapointServerProxy::supports(const DatapointConfig& config) const {
    return m_realServer.supports(config);
}

template <class T> T* EventDatapointServerProxy::proxyFor(T* real) {
    if (real == nullptr) {
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(m_lock);
    auto& proxy = m_proxies[real];
    if (!proxy) {
        proxy = std::make_unique<detail::EventDatapointProxy<T>>(real, m_eventService);
    }
    return static_cast<detail::EventDatapointProxy<T>*>(proxy.get());
}

LongDatapoint* EventDatapointServerProxy::getLong(const DatapointConfig& config) {
    return proxyFor(m_realServer.getLong(config));
}
FloatDatapoint* EventDatapointServerProxy::getFloat(const DatapointConfig& config) {
    return proxyFor(m_realServer.getFloat(config));
}
BoolDatapoint* EventDatapointServerProxy::getBool(const DatapointConfig& config) {
    return proxyFor(m_realServer.getBool(config));
}
StringDatapoint* EventDatapointServerProxy::getString(const DatapointConfig& config) {
    return proxyFor(m_realServer.getString(config));
}
StringUCDatapoint* EventDatapointServerProxy::getStringUC(const DatapointConfig& config) {
    return proxyFor(m_realServer.getStringUC(config));
}
WordDatapoint* EventDatapointServerProxy::getWord(const DatapointConfig& config) {
    return proxyFor(m_realServer.getWord(config));
}
DWordDatapoint* EventDatapointServerProxy::getDWord(const DatapointConfig& config) {
    return proxyFor(m_realServer.getDWord(config));
}
DoubleDatapoint* EventDatapointServerProxy::getDouble(const DatapointConfig& config) {
    return proxyFor(m_realServer.getDouble(config));
}

LongVectorDatapoint* EventDatapointServerProxy::getLongVector(const VectorDatapointConfig& config) {
    return m_realServer.getLongVector(config);
}
FloatVectorDatapoint* EventDatapointServerProxy::getFloatVector(const VectorDatapointConfig& config) {
    return m_realServer.getFloatVector(config);
}
BoolVectorDatapoint* EventDatapointServerProxy::getBoolVector(const VectorDatapointConfig& config) {
    return m_realServer.getBoolVector(config);
}
WordVectorDatapoint* EventDatapointServerProxy::getWordVector(const VectorDatapointConfig& config) {
    return m_realServer.getWordVector(config);
}
DWordVectorDatapoint* EventDatapointServerProxy::getDWordVector(const VectorDatapointConfig& config) {
    return m_realServer.getDWordVector(config);
}
DoubleVectorDatapoint* EventDatapointServerProxy::getDoubleVector(const VectorDatapointConfig& config) {
    return m_realServer.getDoubleVector(config);
}

IGroup* EventDatapointServerProxy::getGroup(const GroupConfig& config) {
    return m_realServer.getGroup(config);
}

std::unique_ptr<EventDatapointServerProxy>
createEventDatapointServerProxy(IDatapointServer* pRealServer, zeb::events::IEventService* pEventService) {
    zeb::assert::assertNotNull(pRealServer, "pRealServer", __FILE__, __LINE__);
    zeb::assert::assertNotNull(pEventService, "pEventService", __FILE__, __LINE__);
    return std::make_unique<EventDatapointServerProxy>(*pRealServer, *pEventService);
}

} // namespace zeb::datapoint
