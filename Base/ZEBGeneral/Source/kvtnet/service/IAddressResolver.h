#pragma once

#include <cstdint>

#include "Base/ZEBGeneral/Source/kvtnet/service/Address.h"

namespace zeb::kvtnet::service {

// Turns module numbers into network end points and back.
class IAddressResolver {
public:
    virtual ~IAddressResolver() = default;
    // The end point of the node; NoSuchElementException for a module without an entry.
    virtual const AddressPtr& endPointOf(std::int32_t module) const = 0;
    // A number for the pair of modules, 16384..32767; NoSuchElementException when either is
    // unknown.
    virtual std::int32_t pairId(std::int32_t a, std::int32_t b) const = 0;
    // The module whose end point the address is, or -1.
    virtual std::int32_t moduleOf(const AddressPtr& address) const = 0;
};

} // namespace zeb::kvtnet::service
