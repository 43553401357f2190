#pragma once

#include <boost/intrusive_ptr.hpp>
#include <boost/serialization/export.hpp>

#include "Base/ZEBBasic/Source/memory/SmallObject.h"
#include "Base/ZEBGeneral/Source/util/RefCountingObject.h"

namespace zeb::kvtnet::service {

// The network address of a node. The concrete kinds belong to the network layer; they are
// ordered against each other by the global address comparator.
class Address : public zeb::util::RefCountingObject<zeb::util::MultiThread>,
                public zeb::memory::SmallObject<512> {
public:
    // Pure: the class is abstract, its concrete kinds live elsewhere.
    ~Address() override = 0;

    // Travels only as the base of a concrete address: nothing of its own.
    template <class A> void serialize(A&, unsigned int) {}

    static constexpr const char* kExportKey = "{bb1c42c3-0322-4f73-b340-00d611b0c3b7}";

protected:
    Address() = default;
    Address(const Address& other) = default;
};

using AddressPtr = boost::intrusive_ptr<Address>;

inline void intrusive_ptr_add_ref(const Address* address) {
    const_cast<Address*>(address)->addRef();
}
inline void intrusive_ptr_release(const Address* address) {
    if (const_cast<Address*>(address)->releaseRef() == 0) {
        delete address;
    }
}

// Through GlobalAddressComparator: compare(a, b) == 0, != 0, < 0. A pair of address kinds
// without a comparison throws UnsupportedTypeException.
bool operator==(const Address& a, const Address& b);
bool operator!=(const Address& a, const Address& b);
bool operator<(const Address& a, const Address& b);

// Keeps the registration in the program wherever addresses are used.
int addressExportAnchor();
inline const int kAddressExportAnchor = addressExportAnchor();

} // namespace zeb::kvtnet::service

BOOST_CLASS_EXPORT_KEY2(zeb::kvtnet::service::Address, "{bb1c42c3-0322-4f73-b340-00d611b0c3b7}")
