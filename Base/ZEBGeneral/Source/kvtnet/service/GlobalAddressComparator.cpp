#include "Base/ZEBGeneral/Source/kvtnet/service/GlobalAddressComparator.h"

#include <atomic>

#include "Base/ZEBBasic/Source/Singleton.h"

namespace zeb::kvtnet::service {

AddressComparator& GlobalAddressComparator::instance() {
    static std::atomic<AddressComparator*> s_instance{nullptr};
    AddressComparator* comparator = s_instance.load(std::memory_order_acquire);
    if (comparator == nullptr) {
        SingletonLock lock;
        comparator = s_instance.load(std::memory_order_relaxed);
        if (comparator == nullptr) {
            comparator = new AddressComparator();
            s_instance.store(comparator, std::memory_order_release);
        }
    }
    return *comparator;
}

} // namespace zeb::kvtnet::service
