#pragma once

#include "Base/ZEBGeneral/Source/kvtnet/service/AddressComparator.h"

namespace zeb::kvtnet::service {

// The process-wide address order. The network's address classes enter their comparisons
// at program start.
class GlobalAddressComparator {
public:
    // Created on first use under the singleton lock, never destroyed.
    static AddressComparator& instance();
};

} // namespace zeb::kvtnet::service
