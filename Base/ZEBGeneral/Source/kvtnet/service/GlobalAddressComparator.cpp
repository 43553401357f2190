#include "Base/ZEBGeneral/Source/kvtnet/service/GlobalAddressComparator.h"

#include <atomic>

#include "Base/ZEBBasic/Source/Singleton.h"

namespace zeb::kvtnet::service {

AddressComparator& GlobalAddressComparator::instance() {
    static std::atomic<AddressComparator*> s_instance{nullptr};
    return createOnce(s_instance, [] { return new AddressComparator(); });
}

} // namespace zeb::kvtnet::service
