#pragma once

#include "Base/ZEBGeneral/Source/fsm/IFsmElement.h"

namespace zeb::fsm {

class IGuard : public IFsmElement {
public:
    virtual bool evaluate(const Event& e) = 0;
};

} // namespace zeb::fsm
