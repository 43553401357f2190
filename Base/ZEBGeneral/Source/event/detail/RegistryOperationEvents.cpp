#include "Base/ZEBGeneral/Source/event/detail/RegistryOperationEvents.h"

#include <boost/serialization/base_object.hpp>

#include "Base/ZEBBasic/Source/serialization/SerializationExport.h"

namespace zeb::events::detail {

RemoteSubscriptionEvent::~RemoteSubscriptionEvent() {
    if (m_ownsLoaded) {
        delete m_pSubscription;
        delete m_pDispatcher;
    }
}

void RemoteSubscriptionEvent::save(zeb::serialization::IOutputArchive& archive, unsigned int) const {
    archive << boost::serialization::base_object<Event>(*this);
    IEventDispatcher* pDispatcher = m_pDispatcher;
    auto* pSubscription = const_cast<IRemoteEventSubscription*>(m_pSubscription);
    archive << pDispatcher;
    archive << pSubscription;
}

void RemoteSubscriptionEvent::load(zeb::serialization::IInputArchive& archive, unsigned int) {
    archive >> boost::serialization::base_object<Event>(*this);
    IEventDispatcher* pDispatcher = nullptr;
    IRemoteEventSubscription* pSubscription = nullptr;
    archive >> pDispatcher;
    m_pDispatcher = pDispatcher;
    m_ownsLoaded = true;
    archive >> pSubscription;
    m_pSubscription = pSubscription;
}

int registryOperationEventsExportAnchor() {
    boost::serialization::void_cast_register<RemoteSubscriptionEvent, Event>();
    return 0;
}

} // namespace zeb::events::detail

BOOST_CLASS_EXPORT_IMPLEMENT(zeb::events::detail::RemoteSubscriptionEvent)
