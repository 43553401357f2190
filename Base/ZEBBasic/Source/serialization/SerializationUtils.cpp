#include "Base/ZEBBasic/Source/serialization/SerializationUtils.h"

#include <string>

#include <boost/serialization/extended_type_info.hpp>
#include <boost/serialization/extended_type_info_typeid.hpp>

#include "Base/ZEBBasic/Source/BaseException.h"

namespace zeb::serialization {

const std::type_info& typeInfoFromKey(const char* key) {
    const boost::serialization::extended_type_info* type =
        key == nullptr ? nullptr : boost::serialization::extended_type_info::find(key);
    const auto* typed =
        dynamic_cast<const boost::serialization::typeid_system::extended_type_info_typeid_0*>(type);
    if (typed == nullptr) {
        ZEB_THROW(zeb::exception::NoSuchElementException,
                  std::string("Unable to lookup typeinfo from key: ") + (key == nullptr ? "" : key));
    }
    return typed->get_typeid();
}

} // namespace zeb::serialization
