#include "Base/ZEBGeneral/Source/messaging/MessageCarrierEvent.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>

#include "Base/ZEBBasic/Source/serialization/SerializationExport.h"

namespace zeb::messaging {

void MessageCarrierEvent::save(zeb::serialization::IOutputArchive& archive, unsigned int) const {
    archive << boost::serialization::base_object<zeb::events::Event>(*this);
    archive << m_spMessage;
    archive << m_spInfo;
    archive << m_spSenderEndPoint;
}

void MessageCarrierEvent::load(zeb::serialization::IInputArchive& archive, unsigned int) {
    archive >> boost::serialization::base_object<zeb::events::Event>(*this);
    archive >> m_spMessage;
    archive >> m_spInfo;
    archive >> m_spSenderEndPoint;
}

int messageCarrierEventExportAnchor() {
    boost::serialization::void_cast_register<MessageCarrierEvent, zeb::events::Event>();
    return 0;
}

} // namespace zeb::messaging

BOOST_CLASS_EXPORT_IMPLEMENT(zeb::messaging::MessageCarrierEvent)
