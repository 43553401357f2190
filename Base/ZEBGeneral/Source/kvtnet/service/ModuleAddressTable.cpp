#include "Base/ZEBGeneral/Source/kvtnet/service/ModuleAddressTable.h"

#include <atomic>
#include <boost/serialization/void_cast.hpp>

#include "Base/ZEBBasic/Source/Singleton.h"
#include "Base/ZEBBasic/Source/serialization/SerializationExport.h"

namespace zeb::kvtnet::service {

AddressPtr moduleAddressOf(std::int32_t moduleId) {
    static std::atomic<AddressPtr*> s_table{nullptr};
    if (moduleId < 0 || moduleId >= kModuleAddressTableSize) {
        return AddressPtr(new ModuleAddress(moduleId));
    }
    AddressPtr* table = &createOnce(s_table, [] {
        auto* created = new AddressPtr[kModuleAddressTableSize];
        for (std::int32_t i = 0; i < kModuleAddressTableSize; ++i) {
            created[i] = AddressPtr(new ModuleAddress(i));
        }
        return created;
    });
    return table[moduleId];
}

int moduleAddressSerializationAnchor() {
    boost::serialization::void_cast_register<ModuleAddress, Address>();
    return 0;
}

} // namespace zeb::kvtnet::service

namespace boost::serialization {

template <class A> void serialize(A&, zeb::kvtnet::service::ModuleAddress&, const unsigned int) {}

template <class A>
void save_construct_data(A& archive, const zeb::kvtnet::service::ModuleAddress* address, const unsigned int) {
    const std::int32_t module = address->module();
    archive << module;
}

template <class A>
void load_construct_data(A& archive, zeb::kvtnet::service::ModuleAddress* address, const unsigned int) {
    std::int32_t module = -1;
    archive >> module;
    ::new (address) zeb::kvtnet::service::ModuleAddress(module);
}

} // namespace boost::serialization

BOOST_CLASS_EXPORT_IMPLEMENT(zeb::kvtnet::service::ModuleAddress)
