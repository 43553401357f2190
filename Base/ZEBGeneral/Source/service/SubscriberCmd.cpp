#include "Base/ZEBGeneral/Source/service/SubscriberCmd.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>

#include "Base/ZEBBasic/Source/serialization/SerializationExport.h"

namespace zeb::service::detail {

template <class Tag>
void SubscriberCmd<Tag>::save(zeb::serialization::IOutputArchive& archive, unsigned int) const {
    archive << boost::serialization::base_object<zeb::messaging::IMessage>(*this);
    archive << m_spSubscription;
    archive << m_spDispatcher;
}

template <class Tag> void SubscriberCmd<Tag>::load(zeb::serialization::IInputArchive& archive, unsigned int) {
    archive >> boost::serialization::base_object<zeb::messaging::IMessage>(*this);
    archive >> m_spSubscription;
    archive >> m_spDispatcher;
}

template class SubscriberCmd<AddSubscriberCmdTag>;
template class SubscriberCmd<AddRemoteSubscriberCmdTag>;

int subscriberCmdExportAnchor() {
    boost::serialization::void_cast_register<AddSubscriberCmd, zeb::messaging::IMessage>();
    boost::serialization::void_cast_register<AddRemoteSubscriberCmd, zeb::messaging::IMessage>();
    // The subscriptions that travel are registered with their remote base; a command holds
    // them as plain subscriptions.
    boost::serialization::void_cast_register<zeb::events::IRemoteEventSubscription,
                                             zeb::events::IEventSubscription>();
    return 0;
}

} // namespace zeb::service::detail

BOOST_CLASS_EXPORT_IMPLEMENT(zeb::service::detail::AddSubscriberCmd)
BOOST_CLASS_EXPORT_IMPLEMENT(zeb::service::detail::AddRemoteSubscriberCmd)
