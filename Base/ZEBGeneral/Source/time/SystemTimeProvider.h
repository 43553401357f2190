#pragma once

#include "Base/ZEBBasic/Source/time/ISystemTimeProvider.h"

namespace zeb::time {

// The PC clock. Setting the time does not change the PC clock: the time is broadcast to
// the rig's nodes through the installed broadcaster (the CAN time mail on net 0).
class SystemTimeProvider : public ISystemTimeProvider {
public:
    using TimeBroadcaster = void (*)(const CalendarTime& time);

    // Created on first use under the singleton lock and never destroyed.
    static SystemTimeProvider& instance();

    // Cleared, then the local time of the PC clock.
    void getTime(CalendarTime& out) override;
    void setTime(const CalendarTime& time) override;

    // Installed by the CAN layer; without one setTime does nothing.
    static void setTimeBroadcaster(TimeBroadcaster broadcaster);

private:
    SystemTimeProvider() = default;
};

} // namespace zeb::time
