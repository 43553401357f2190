#include "Base/ZEBGeneral/Source/event/DistributedDispatchEvent.h"

#include <boost/serialization/base_object.hpp>

#include "Base/ZEBBasic/Source/serialization/SerializationExport.h"

namespace zeb::events {

void DistributedDispatchEvent::save(zeb::serialization::IOutputArchive& archive, unsigned int) const {
    archive << boost::serialization::base_object<Event>(*this);
    zeb::kvtnet::service::Address* pNode = m_spNode.get();
    archive << pNode;
    archive << m_dispatcherId;
    Event* pEvent = m_spEvent.get();
    archive << pEvent;
}

void DistributedDispatchEvent::load(zeb::serialization::IInputArchive& archive, unsigned int) {
    archive >> boost::serialization::base_object<Event>(*this);
    zeb::kvtnet::service::Address* pNode = nullptr;
    archive >> pNode;
    m_spNode.reset(pNode);
    archive >> m_dispatcherId;
    Event* pEvent = nullptr;
    archive >> pEvent;
    m_spEvent.reset(pEvent);
}

int distributedDispatchEventExportAnchor() {
    boost::serialization::void_cast_register<DistributedDispatchEvent, Event>();
    return 0;
}

} // namespace zeb::events

BOOST_CLASS_EXPORT_IMPLEMENT(zeb::events::DistributedDispatchEvent)
