#pragma once

#include "Base/ZEBGeneral/Source/fsm/detail/FsmSupport.h"

namespace zeb::fsm {

// Common face of every part of a machine: states, transitions, guards and the machine.
// Names are for traces and diagnostics only; they need not be unique.
class IFsmElement {
public:
    virtual ~IFsmElement() = default;
    virtual const ZEBString& getName() const = 0;
};

} // namespace zeb::fsm
