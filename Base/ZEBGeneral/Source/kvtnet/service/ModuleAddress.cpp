#include "Base/ZEBGeneral/Source/kvtnet/service/ModuleAddress.h"

#include <mutex>

#include "Base/ZEBGeneral/Source/kvtnet/service/GlobalAddressComparator.h"

namespace zeb::kvtnet::service {

void registerModuleAddressComparison() {
    static std::once_flag once;
    std::call_once(once, [] {
        GlobalAddressComparator::instance().addComparison<ModuleAddress, ModuleAddress>(
            [](const ModuleAddress& a, const ModuleAddress& b) {
                return a.module() < b.module() ? -1 : (a.module() > b.module() ? 1 : 0);
            });
    });
}

ModuleAddress::ModuleAddress(std::int32_t module) : m_module(module) {
    registerModuleAddressComparison();
}

ModuleAddress::ModuleAddress(const ModuleAddress& other) : Address(other), m_module(other.m_module) {}

} // namespace zeb::kvtnet::service
