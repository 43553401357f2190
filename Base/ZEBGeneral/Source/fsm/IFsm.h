#pragma once

#include "Base/ZEBGeneral/Source/fsm/IState.h"

namespace zeb::fsm {

// A machine. dispatch (of the dispatcher base) queues the event and, unless the machine is
// already busy with its queue, processes the queue to completion.
class IFsm : public IFsmElement, public IEventDispatcher {
public:
    virtual IState* getTopState() const = 0;
    virtual IState* getCurrentState() const = 0;
    virtual bool isInState(const IState* pState) const = 0;
};

// Implemented by objects that stand in for the machine they are bound to.
class IFsmContext {
public:
    virtual void setFsm(IFsm* pFsm) = 0;
    virtual IFsm* getFsm() const = 0;

protected:
    ~IFsmContext() = default;
};

} // namespace zeb::fsm
