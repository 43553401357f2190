#include "Base/ZEBBasic/Source/serialization/IInputArchive.h"

#include <boost/archive/detail/archive_serializer_map.hpp>
#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/detail/basic_pointer_iserializer.hpp>
#include <boost/serialization/extended_type_info.hpp>

// The map in which exported classes register their pointer serializers for this archive.
namespace boost::archive::detail {
template class archive_serializer_map<zeb::serialization::IInputArchive>;
}

namespace zeb::serialization {

void IInputArchive::discardUncastObject() {
    const void* object = m_uncastObject;
    const boost::archive::detail::basic_pointer_iserializer* serializer = m_uncastSerializer;
    m_uncastObject = nullptr;
    m_uncastSerializer = nullptr;
    if (object != nullptr && serializer != nullptr) {
        serializer->get_eti().destroy(object);
        m_uncastObjectDiscarded = true;
    }
}

} // namespace zeb::serialization
