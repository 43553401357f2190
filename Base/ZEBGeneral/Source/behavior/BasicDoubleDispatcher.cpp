#include "Base/ZEBGeneral/Source/behavior/BasicDoubleDispatcher.h"

namespace zeb::multimd {

NoSuchCallbackException::NoSuchCallbackException(const char* file, int line, const zeb::util::TypeInfo& first,
                                                 const zeb::util::TypeInfo& second)
    : BaseException(file, line, "No such callback"), m_first(first), m_second(second) {}

void NoSuchCallbackException::describe(zeb::exception::MessageBuilder& builder) const {
    BaseException::describe(builder);
    builder << " Callback with argument list ( " << m_first.name() << ", " << m_second.name()
            << " ) does not exist.";
}

} // namespace zeb::multimd
