#include "Base/ZEBGeneral/Source/event/SerializableSingleEventSubcription.h"

#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include "Base/ZEBBasic/Source/serialization/SerializationExport.h"
#include "Base/ZEBBasic/Source/serialization/SerializationUtils.h"

namespace zeb::exception {

void UnregisteredTypeException::describe(MessageBuilder& builder) const {
    describeLocation(builder);
    builder << " " << message() << ". " << m_typeText << ".";
}

} // namespace zeb::exception

namespace zeb::events::detail {

void SerializableSingleEventSubcription::save(zeb::serialization::IOutputArchive& archive,
                                              unsigned int) const {
    archive << m_key;
}

void SerializableSingleEventSubcription::load(zeb::serialization::IInputArchive& archive, unsigned int) {
    archive >> m_key;
    try {
        m_spInner =
            std::make_shared<SingleEventSubscriptionImpl>(zeb::serialization::typeInfoFromKey(m_key.c_str()));
    } catch (const zeb::exception::NoSuchElementException& e) {
        throw zeb::exception::UnregisteredTypeException(__FILE__, __LINE__, e.what());
    }
}

void SerializableMultiEventSubscription::save(zeb::serialization::IOutputArchive& archive,
                                              unsigned int) const {
    archive << m_keys;
}

void SerializableMultiEventSubscription::load(zeb::serialization::IInputArchive& archive, unsigned int) {
    archive >> m_keys;
    std::string all;
    int found = 0;
    for (const std::string& key : m_keys) {
        all += key;
        try {
            m_inner.add(zeb::util::TypeInfo(zeb::serialization::typeInfoFromKey(key.c_str())));
            ++found;
        } catch (const zeb::exception::NoSuchElementException&) {
        }
    }
    if (found == 0) {
        throw zeb::exception::UnregisteredTypeException(
            __FILE__, __LINE__, "None of the subscribed types was registered. List of guids: " + all);
    }
}

int serializableSubscriptionsExportAnchor() {
    boost::serialization::void_cast_register<SerializableSingleEventSubcription, IRemoteEventSubscription>();
    boost::serialization::void_cast_register<SerializableMultiEventSubscription, IRemoteEventSubscription>();
    return 0;
}

} // namespace zeb::events::detail

BOOST_CLASS_EXPORT_IMPLEMENT(zeb::events::detail::SerializableSingleEventSubcription)
BOOST_CLASS_EXPORT_IMPLEMENT(zeb::events::detail::SerializableMultiEventSubscription)
