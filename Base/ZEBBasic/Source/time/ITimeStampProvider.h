#pragma once

#include "Base/ZEBBasic/Source/time/TimeStamp.h"

namespace zeb::time {

// The source of the high-resolution stamps that logs and traces carry. The node's form is
// the process-wide performance counter; tests give their own clock.
class ITimeStampProvider {
public:
    virtual void timeStamp(TimeStamp& out) = 0;
    virtual ~ITimeStampProvider() = default;
};

} // namespace zeb::time
