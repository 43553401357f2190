#pragma once

// The module address of a node id, and the archive form of module addresses (an envelope
// names its target node by one).

#include <boost/serialization/export.hpp>
#include <cstdint>

#include "Base/ZEBGeneral/Source/kvtnet/service/ModuleAddress.h"

namespace zeb::kvtnet::service {

// Ids 0 to 999 give the shared address object of that id from a table made on first use
// under the singleton lock; any other id gives a new address.
AddressPtr moduleAddressOf(std::int32_t moduleId);

constexpr std::int32_t kModuleAddressTableSize = 1000;

int moduleAddressSerializationAnchor();
inline const int kModuleAddressSerializationAnchor = moduleAddressSerializationAnchor();

} // namespace zeb::kvtnet::service

// Written as the module number (4 bytes), also when the address is the target of a pointer.
BOOST_CLASS_EXPORT_KEY2(zeb::kvtnet::service::ModuleAddress, "{3b0f6a2e-8d41-4c7a-b5e2-91c4d7e0a613}")
