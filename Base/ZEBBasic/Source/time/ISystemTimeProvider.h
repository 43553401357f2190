#pragma once

#include "Base/ZEBBasic/Source/time/CalendarTime.h"

namespace zeb::time {

// The wall clock: reading it, and setting the system time of the rig.
class ISystemTimeProvider {
public:
    virtual void getTime(CalendarTime& out) = 0;
    virtual void setTime(const CalendarTime& time) = 0;
    virtual ~ISystemTimeProvider() = default;
};

} // namespace zeb::time
