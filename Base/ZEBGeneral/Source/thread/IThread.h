#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/ZEBString.h"

namespace zeb::thread {

class IThread {
public:
    virtual ~IThread() = default;
    virtual ZEBString getName() const = 0;
    // True only when called on this thread.
    virtual bool isCurrentThread() const = 0;
    // Framework priority; the platform maps it onto the OS scale.
    virtual void setPriority(int priority) = 0;
    // The value last set, whatever the OS made of it.
    virtual int getPriority() const = 0;
};

} // namespace zeb::thread
