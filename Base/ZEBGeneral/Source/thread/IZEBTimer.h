#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/ProcessIdent.h"

namespace zeb::thread {

// A timer of the timer scheduler: start and stop become scheduler requests.
class IZEBTimer {
public:
    virtual ~IZEBTimer() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual std::int32_t id() const = 0;
    virtual bool isPeriodic() const = 0;
    virtual void setTimeout(std::int32_t ms) = 0;
    virtual void setPeriodic(bool periodic) = 0;
    virtual void setId(std::int32_t id) = 0;
    virtual void setReceiver(const ProcessIdent& receiver) = 0;
};

} // namespace zeb::thread
