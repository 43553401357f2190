#include "Base/ZEBBasic/Source/serialization/IOutputArchive.h"

#include <boost/archive/detail/archive_serializer_map.hpp>
#include <boost/archive/impl/archive_serializer_map.ipp>

// The map in which exported classes register their pointer serializers for this archive.
namespace boost::archive::detail {
template class archive_serializer_map<zeb::serialization::IOutputArchive>;
}
