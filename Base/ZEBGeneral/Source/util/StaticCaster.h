#pragma once

namespace zeb::util {

// Converts a reference to a base into a reference to a derived class without a run-time
// check: the caller has already established the dynamic type.
struct StaticCaster {
    template <class To, class From> static To& cast(From& from) { return static_cast<To&>(from); }
};

} // namespace zeb::util
