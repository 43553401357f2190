#pragma once

// Registration of classes that travel only as the base of other classes (abstract
// interfaces): the serialization library exports such a class's key only once something
// touches its type record, so the class's own source file touches it at static
// initialisation. Include after SerializationExport.h, with the class's key declared by
// BOOST_CLASS_EXPORT_KEY2 in its header.

#include <boost/archive/detail/iserializer.hpp>
#include <boost/archive/detail/oserializer.hpp>
#include <boost/serialization/extended_type_info_typeid.hpp>
#include <boost/serialization/singleton.hpp>

#include "Base/ZEBBasic/Source/serialization/SerializationExport.h"

namespace zeb::serialization {

template <class T> struct AbstractExportRegistration {
    AbstractExportRegistration() {
        boost::serialization::singleton<
            typename boost::serialization::type_info_implementation<T>::type>::get_const_instance();
        boost::serialization::singleton<
            boost::archive::detail::oserializer<IOutputArchive, T>>::get_const_instance();
        boost::serialization::singleton<
            boost::archive::detail::iserializer<IInputArchive, T>>::get_const_instance();
    }
};

} // namespace zeb::serialization

// Put at namespace scope of the class's own source file.
#define ZEB_REGISTER_ABSTRACT_EXPORT(T, Tag)                                                                 \
    namespace {                                                                                              \
    const ::zeb::serialization::AbstractExportRegistration<T> g_abstractExport##Tag;                         \
    }
