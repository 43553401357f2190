#include "Base/Base/Source/NodeEndPoint.h"

#include <atomic>
#include <mutex>

#include "Base/Base/Source/CommandLineOptions.h"
#include "Base/Base/Source/ModuleInfo.h"
#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/Singleton.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/AddressTranslator.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/GlobalAddressComparator.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/detail/AddressResolver.h"

using zeb::kvtnet::service::AddressPtr;
using zeb::kvtnet::service::EndPointIp4;
using zeb::kvtnet::service::GlobalAddressComparator;
using zeb::kvtnet::service::IAddressResolver;
using zeb::kvtnet::service::ModuleAddress;

std::shared_ptr<IAddressResolver> createAddressResolver(bool simulated) {
    if (simulated) {
        auto translator = zeb::kvtnet::service::buildAddressTranslator("kvtaddress.txt");
        return std::make_shared<zeb::kvtnet::service::detail::AddressResolverSim>(
            CommandLineOptions::portOption(), translator);
    }
    return std::make_shared<zeb::kvtnet::service::detail::AddressResolverTgt>(ownHwUnitNo());
}

namespace {
std::shared_ptr<IAddressResolver> s_holder;
std::atomic<IAddressResolver*> s_resolver{nullptr};
} // namespace

IAddressResolver& addressResolver() {
    return createOnce(s_resolver, [] {
        // A throwing creation leaves the holder empty: the next caller tries again.
        s_holder = createAddressResolver(true);
        return s_holder.get();
    });
}

void resetAddressResolverForTest() {
    SingletonLock lock;
    s_resolver.store(nullptr, std::memory_order_release);
    s_holder.reset();
}

int compareModuleAddressToAddress(const ModuleAddress& m, const EndPointIp4& a) {
    const AddressPtr& resolved = addressResolver().endPointOf(m.module());
    return GlobalAddressComparator::instance().compare(*resolved, a);
}

int compareAddressToModuleAddress(const EndPointIp4& a, const ModuleAddress& m) {
    const AddressPtr& resolved = addressResolver().endPointOf(m.module());
    return -GlobalAddressComparator::instance().compare(*resolved, a);
}

void registerModuleAddressComparisons() {
    static std::once_flag once;
    std::call_once(once, [] {
        zeb::kvtnet::service::registerEndPointIp4Comparison();
        zeb::kvtnet::service::registerModuleAddressComparison();
        auto& comparator = GlobalAddressComparator::instance();
        comparator.addComparison<ModuleAddress, EndPointIp4>(&compareModuleAddressToAddress);
        comparator.addComparison<EndPointIp4, ModuleAddress>(&compareAddressToModuleAddress);
    });
}

int nodeEndPointRegistrationAnchor() {
    registerModuleAddressComparisons();
    return 0;
}

bool ownEndPoint(EndPointIp4& endPoint) {
    const std::shared_ptr<IAddressResolver> resolver = createAddressResolver(true);
    try {
        const AddressPtr& own = resolver->endPointOf(ownHwUnitNo());
        const auto* ip4 = dynamic_cast<const EndPointIp4*>(own.get());
        if (ip4 == nullptr) {
            return false;
        }
        endPoint = *ip4;
        return true;
    } catch (const zeb::exception::NoSuchElementException&) {
        // The own unit is not in the module table.
        return false;
    }
}

EndPointIp4 ownListenEndPoint() {
    EndPointIp4 endPoint(127, 0, 0, 1, 19000);
    ownEndPoint(endPoint);
    return EndPointIp4(static_cast<std::uint32_t>(0), endPoint.port());
}
