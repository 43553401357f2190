#pragma once

#include <cstdint>

#include "Base/ZEBGeneral/Source/kvtnet/service/Address.h"

namespace zeb::kvtnet::service {

// The address of a node by its module number (hardware unit). An address resolver turns
// it into the node's end point.
class ModuleAddress : public Address {
public:
    explicit ModuleAddress(std::int32_t module);
    ModuleAddress(const ModuleAddress& other);

    std::int32_t module() const { return m_module; }

private:
    std::int32_t m_module;
};

// Enters the comparison of two module addresses (by module number) into the global address
// comparator (once; every constructor makes sure of it).
void registerModuleAddressComparison();

} // namespace zeb::kvtnet::service
