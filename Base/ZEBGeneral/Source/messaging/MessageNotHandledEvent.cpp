#include "Base/ZEBGeneral/Source/messaging/MessageNotHandledEvent.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>

#include "Base/ZEBBasic/Source/serialization/SerializationExport.h"

namespace zeb::messaging {

void MessageNotHandledEvent::save(zeb::serialization::IOutputArchive& archive, unsigned int) const {
    archive << boost::serialization::base_object<zeb::events::Event>(*this);
    archive << m_spInfo;
    archive << m_spReceiverEndPoint;
}

void MessageNotHandledEvent::load(zeb::serialization::IInputArchive& archive, unsigned int) {
    archive >> boost::serialization::base_object<zeb::events::Event>(*this);
    archive >> m_spInfo;
    archive >> m_spReceiverEndPoint;
}

int messageNotHandledEventExportAnchor() {
    boost::serialization::void_cast_register<MessageNotHandledEvent, zeb::events::Event>();
    return 0;
}

} // namespace zeb::messaging

BOOST_CLASS_EXPORT_IMPLEMENT(zeb::messaging::MessageNotHandledEvent)
