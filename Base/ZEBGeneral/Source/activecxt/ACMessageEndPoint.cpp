#include "Base/ZEBGeneral/Source/activecxt/ACMessageEndPoint.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>

#include "Base/ZEBBasic/Source/serialization/SerializationExport.h"
#include "Base/ZEBGeneral/Source/kvtnet/node/LocalKvtNode.h"
#include "Base/ZEBGeneral/Source/messaging/MessageCarrierEvent.h"
#include "Base/ZEBGeneral/Source/messaging/MessageNotHandledEvent.h"

namespace zeb::activecxt::detail {

ACMessageEndPoint::~ACMessageEndPoint() {
    if (m_ownsDispatcher) {
        try {
            delete m_pDispatcher;
        } catch (...) {
        }
    }
}

void ACMessageEndPoint::deliver(zeb::messaging::MessagePtr spMessage, zeb::messaging::MessageInfoPtr spInfo,
                                const zeb::messaging::MessageEndPointPtr& spSender) {
    zeb::assert::assertNotNull(m_pDispatcher, "m_pDispatcher", __FILE__, __LINE__);
    zeb::events::EventPtr spCarrier(
        new zeb::messaging::MessageCarrierEvent(std::move(spMessage), std::move(spInfo), spSender));
    m_pDispatcher->dispatch(spCarrier);
}

void ACMessageEndPoint::notifyNotHandled(const zeb::messaging::MessageInfoPtr& spInfo,
                                         const zeb::messaging::MessageEndPointPtr& spReceiver) {
    zeb::assert::assertNotNull(m_pDispatcher, "m_pDispatcher", __FILE__, __LINE__);
    zeb::events::EventPtr spNotice(new zeb::messaging::MessageNotHandledEvent(spInfo, spReceiver));
    m_pDispatcher->dispatch(spNotice);
}

void ACMessageEndPoint::save(zeb::serialization::IOutputArchive& archive, unsigned int) const {
    archive << boost::serialization::base_object<zeb::messaging::IMessageEndPoint>(*this);
    zeb::events::IEventDispatcher* pDispatcher = m_pDispatcher;
    archive << pDispatcher;
    const zeb::kvtnet::node::KvtNodePtr spNode = zeb::kvtnet::node::travellingForm(m_spNode);
    archive << spNode;
}

void ACMessageEndPoint::load(zeb::serialization::IInputArchive& archive, unsigned int) {
    archive >> boost::serialization::base_object<zeb::messaging::IMessageEndPoint>(*this);
    zeb::events::IEventDispatcher* pDispatcher = nullptr;
    archive >> pDispatcher;
    if (m_ownsDispatcher) {
        delete m_pDispatcher;
    }
    m_pDispatcher = pDispatcher;
    m_ownsDispatcher = true;
    archive >> m_spNode;
}

int acMessageEndPointExportAnchor() {
    boost::serialization::void_cast_register<ACMessageEndPoint, zeb::messaging::IMessageEndPoint>();
    return 0;
}

} // namespace zeb::activecxt::detail

BOOST_CLASS_EXPORT_IMPLEMENT(zeb::activecxt::detail::ACMessageEndPoint)
