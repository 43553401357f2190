#include "Base/ZEBGeneral/Source/kvtnet/service/AddressComparator.h"

namespace zeb::kvtnet::service {

UnsupportedTypeException::UnsupportedTypeException(const char* file, int line,
                                                   const zeb::multimd::NoSuchCallbackException& cause)
    : BaseException(file, line, "Unsupported types"),
      NotSupportedOperationException(file, line, "Unsupported types"), m_cause(cause) {}

void UnsupportedTypeException::describe(zeb::exception::MessageBuilder& builder) const {
    BaseException::describe(builder);
    builder << " " << message() << ". " << m_cause.what();
}

int AddressComparator::compare(const Address& a, const Address& b) {
    try {
        return m_dispatcher.dispatch(a, b);
    } catch (const zeb::multimd::NoSuchCallbackException& e) {
        throw UnsupportedTypeException(__FILE__, __LINE__, e);
    }
}

} // namespace zeb::kvtnet::service
