#include "Base/ZEBGeneral/Source/fsm/detail/FsmSupport.h"

#include "Base/ZEBBasic/Source/BaseException.h"

namespace zeb::fsm::detail {

void throwIllegalState(const char* file, int line, const char* message) {
    throw zeb::exception::IllegalStateException(file, line, message);
}

void throwNotNull(const char* file, int line, const char* name) {
    throw zeb::assert::AssertNotNullFailure(file, line, name);
}

void throwIndexOutOfBounds(const char* file, int line, const char* name, unsigned index, unsigned count) {
    throw zeb::assert::AssertIndexWithinBoundsFailure<unsigned>(file, line, name, index, 0u, count, false,
                                                                true);
}

double stampSeconds(const TimeStamp& stamp) {
    const double perSecond = stamp.ticksPerSecond() != 0 ? static_cast<double>(stamp.ticksPerSecond()) : 1.0;
    return static_cast<double>(stamp.ticks()) / perSecond;
}

} // namespace zeb::fsm::detail
