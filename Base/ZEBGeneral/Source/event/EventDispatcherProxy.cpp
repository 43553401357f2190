#include "Base/ZEBGeneral/Source/event/EventDispatcherProxy.h"

#include <atomic>
#include <boost/serialization/base_object.hpp>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/serialization/SerializationExport.h"
#include "Base/ZEBGeneral/Source/event/DistributedDispatchEvent.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/ModuleAddress.h"

namespace zeb::events::detail {

namespace {
std::atomic<IEventDispatcher*> g_pLoadingDispatcher{nullptr};
} // namespace

EventDispatcherProxy::EventDispatcherProxy(IEventDispatcher* pEventDispatcher)
    : m_pEventDispatcher(pEventDispatcher) {
    zeb::assert::assertNotNull(pEventDispatcher, "pEventDispatcher", __FILE__, __LINE__);
}

void EventDispatcherProxy::dispatch(const EventPtr& spEvent) {
    zeb::kvtnet::service::AddressPtr spAddress(new zeb::kvtnet::service::ModuleAddress(m_moduleNumber));
    m_pEventDispatcher->dispatch(EventPtr(new DistributedDispatchEvent(spEvent, spAddress, m_dispatcherId)));
}

void EventDispatcherProxy::save(zeb::serialization::IOutputArchive& archive, unsigned int) const {
    archive << boost::serialization::base_object<IEventDispatcher>(*this);
    archive << m_dispatcherId;
    archive << m_moduleNumber;
}

void EventDispatcherProxy::load(zeb::serialization::IInputArchive& archive, unsigned int) {
    archive >> boost::serialization::base_object<IEventDispatcher>(*this);
    archive >> m_dispatcherId;
    archive >> m_moduleNumber;
}

void EventDispatcherProxy::setLoadingDispatcher(IEventDispatcher* pEventDispatcher) {
    g_pLoadingDispatcher.store(pEventDispatcher);
}

IEventDispatcher* EventDispatcherProxy::loadingDispatcher() {
    return g_pLoadingDispatcher.load();
}

int eventDispatcherProxyExportAnchor() {
    boost::serialization::void_cast_register<EventDispatcherProxy, IEventDispatcher>();
    return 0;
}

} // namespace zeb::events::detail

BOOST_CLASS_EXPORT_IMPLEMENT(zeb::events::detail::EventDispatcherProxy)
