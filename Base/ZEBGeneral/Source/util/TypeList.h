#pragma once

namespace zeb::util {

// A compile-time list of types, in the order given.
template <class... Ts> struct TypeList {};

} // namespace zeb::util
