#pragma once

#include <utility>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBGeneral/Source/behavior/BasicDoubleDispatcher.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/Address.h"

namespace zeb::kvtnet::service {

// Two addresses of kinds that have no comparison.
class UnsupportedTypeException : public zeb::exception::NotSupportedOperationException {
public:
    UnsupportedTypeException(const char* file, int line, const zeb::multimd::NoSuchCallbackException& cause);
    void describe(zeb::exception::MessageBuilder& builder) const override;
    const zeb::multimd::NoSuchCallbackException& cause() const { return m_cause; }

private:
    zeb::multimd::NoSuchCallbackException m_cause;
};

class IAddressComparator {
public:
    // Negative when a orders before b, 0 when equal, positive after.
    virtual int compare(const Address& a, const Address& b) = 0;
    virtual ~IAddressComparator() = default;
};

// Orders addresses by a callback chosen from the kinds of both; starts with no callbacks.
class AddressComparator : public IAddressComparator {
public:
    int compare(const Address& a, const Address& b) override;

    // Enters the comparison of an A (first operand) with a B (second operand). Register
    // both orders of a mixed pair. Done at program start, before comparisons run.
    template <class A, class B, class F> void addComparison(F callback) {
        m_dispatcher.template add<const A, const B>(std::move(callback));
    }

private:
    zeb::multimd::BasicDoubleDispatcher<const Address, const Address, int> m_dispatcher;
};

} // namespace zeb::kvtnet::service
