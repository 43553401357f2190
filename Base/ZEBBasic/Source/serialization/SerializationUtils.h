#pragma once

#include <typeinfo>

namespace zeb::serialization {

// The type of the class registered under an export key. Throws
// zeb::exception::NoSuchElementException when no class has that key.
const std::type_info& typeInfoFromKey(const char* key);

} // namespace zeb::serialization
