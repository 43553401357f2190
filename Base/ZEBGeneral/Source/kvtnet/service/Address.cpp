#include "Base/ZEBGeneral/Source/kvtnet/service/Address.h"

#include "Base/ZEBBasic/Source/serialization/SerializationExport.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/GlobalAddressComparator.h"
#include "Base/ZEBGeneral/Source/util/ExportRegistration.h"

namespace zeb::kvtnet::service {

Address::~Address() = default;

bool operator==(const Address& a, const Address& b) {
    return GlobalAddressComparator::instance().compare(a, b) == 0;
}

bool operator!=(const Address& a, const Address& b) {
    return GlobalAddressComparator::instance().compare(a, b) != 0;
}

bool operator<(const Address& a, const Address& b) {
    return GlobalAddressComparator::instance().compare(a, b) < 0;
}

int addressExportAnchor() {
    return 0;
}

} // namespace zeb::kvtnet::service

BOOST_CLASS_EXPORT_IMPLEMENT(zeb::kvtnet::service::Address)
ZEB_REGISTER_ABSTRACT_EXPORT(zeb::kvtnet::service::Address, Address)
