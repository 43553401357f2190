#include "Base/ZEBGeneral/Source/event/detail/EventDispatcherLookupEvents.h"

#include <boost/serialization/base_object.hpp>

#include "Base/ZEBBasic/Source/serialization/SerializationExport.h"

namespace zeb::events::detail {

void EventDispatcherRequestEvent::save(zeb::serialization::IOutputArchive& archive, unsigned int) const {
    archive << boost::serialization::base_object<Event>(*this);
    archive << m_process;
}

void EventDispatcherRequestEvent::load(zeb::serialization::IInputArchive& archive, unsigned int) {
    archive >> boost::serialization::base_object<Event>(*this);
    archive >> m_process;
}

void EventDispatcherReplyEvent::save(zeb::serialization::IOutputArchive& archive, unsigned int) const {
    archive << boost::serialization::base_object<Event>(*this);
    IEventDispatcher* pDispatcher = m_spDispatcher.get();
    archive << pDispatcher;
}

void EventDispatcherReplyEvent::load(zeb::serialization::IInputArchive& archive, unsigned int) {
    archive >> boost::serialization::base_object<Event>(*this);
    IEventDispatcher* pDispatcher = nullptr;
    archive >> pDispatcher;
    m_spDispatcher.reset(pDispatcher);
}

zeb::kvtnet::service::AddressPtr nodeOfDispatcher(const IEventDispatcher* pDispatcher) {
    if (const auto* pRemote = dynamic_cast<const RemoteEventDispatcherProxy*>(pDispatcher)) {
        return pRemote->remoteAddress();
    }
    if (const auto* pLocal = dynamic_cast<const LocalEventDispatcherProxy*>(pDispatcher)) {
        return pLocal->remoteAddress();
    }
    return {};
}

int eventDispatcherLookupEventsExportAnchor() {
    boost::serialization::void_cast_register<EventDispatcherRequestEvent, Event>();
    boost::serialization::void_cast_register<EventDispatcherReplyEvent, Event>();
    boost::serialization::void_cast_register<EventDispatcherRequestEventD, EventDispatcherRequestEvent>();
    boost::serialization::void_cast_register<EventDispatcherReplyEventD, EventDispatcherReplyEvent>();
    return 0;
}

} // namespace zeb::events::detail

BOOST_CLASS_EXPORT_IMPLEMENT(zeb::events::detail::EventDispatcherRequestEvent)
BOOST_CLASS_EXPORT_IMPLEMENT(zeb::events::detail::EventDispatcherReplyEvent)
BOOST_CLASS_EXPORT_IMPLEMENT(zeb::events::detail::EventDispatcherRequestEventD)
BOOST_CLASS_EXPORT_IMPLEMENT(zeb::events::detail::EventDispatcherReplyEventD)
