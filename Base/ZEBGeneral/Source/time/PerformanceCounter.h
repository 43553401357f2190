#pragma once

#include "Base/ZEBBasic/Source/time/ITimeStampProvider.h"

namespace zeb::time {

// Time stamps from the OS shell's high-resolution counter: ticks since the first stamp of
// the program, ticks per second and the calendar second of that first stamp.
class PerformanceCounter : public ITimeStampProvider {
public:
    // Created on first use under the singleton lock and never destroyed.
    static PerformanceCounter& instance();

    void timeStamp(TimeStamp& out) override;

private:
    PerformanceCounter() = default;
};

} // namespace zeb::time
