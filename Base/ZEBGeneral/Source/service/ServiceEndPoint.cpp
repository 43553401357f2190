#include "Base/ZEBGeneral/Source/service/ServiceEndPoint.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>

#include "Base/ZEBBasic/Source/serialization/SerializationExport.h"
#include "Base/ZEBGeneral/Source/activecxt/ACMessageEndPoint.h"
#include "Base/ZEBGeneral/Source/event/IEventDispatcher.h"
#include "Base/ZEBGeneral/Source/messaging/IMessageEndPoint.h"

namespace zeb::service::detail {

ServiceEndPoint::~ServiceEndPoint() {
    if (m_ownsEventDispatcher) {
        try {
            delete m_pEventDispatcher;
        } catch (...) {
        }
    }
}

void ServiceEndPoint::save(zeb::serialization::IOutputArchive& archive, unsigned int) const {
    archive << boost::serialization::base_object<IServiceEndPoint>(*this);
    zeb::events::IEventDispatcher* pDispatcher = m_pEventDispatcher;
    archive << pDispatcher;
    archive << m_spMessageEndPoint;
}

void ServiceEndPoint::load(zeb::serialization::IInputArchive& archive, unsigned int) {
    archive >> boost::serialization::base_object<IServiceEndPoint>(*this);
    zeb::events::IEventDispatcher* pDispatcher = nullptr;
    archive >> pDispatcher;
    if (m_ownsEventDispatcher) {
        delete m_pEventDispatcher;
    }
    m_pEventDispatcher = pDispatcher;
    archive >> m_spMessageEndPoint;
    // The archive reads one object once: a context's end point writes its event service twice
    // (here and inside its message end point), and the message end point already owns the
    // copy that was read.
    const auto* pContextEndPoint =
        dynamic_cast<const zeb::activecxt::detail::ACMessageEndPoint*>(m_spMessageEndPoint.get());
    const bool ownedThere = pContextEndPoint != nullptr && pContextEndPoint->ownsDispatcher() &&
                            pContextEndPoint->dispatcher() == m_pEventDispatcher;
    m_ownsEventDispatcher = m_pEventDispatcher != nullptr && !ownedThere;
}

int serviceEndPointImplExportAnchor() {
    boost::serialization::void_cast_register<ServiceEndPoint, IServiceEndPoint>();
    return 0;
}

} // namespace zeb::service::detail

BOOST_CLASS_EXPORT_IMPLEMENT(zeb::service::detail::ServiceEndPoint)
