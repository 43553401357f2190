#pragma once

#include "Base/ZEBGeneral/Source/fsm/IGuard.h"
#include "Base/ZEBGeneral/Source/fsm/IState.h"

namespace zeb::fsm {

class ITransition : public IFsmElement {
public:
    // Runs the transition's action with the event that triggered it.
    virtual void executeAction(const Event& e) = 0;
};

class IGuardedTransition : public ITransition {
public:
    virtual unsigned getGuardCount() const = 0;
    virtual IGuard* getGuard(unsigned i) const = 0;
    // True when the event is of the trigger type or of a type derived from it.
    virtual bool isTriggeredBy(const Event& e) const = 0;
};

class IExternalTransition : public IGuardedTransition {
public:
    virtual IState* getTarget() const = 0;
};

// Source and target are the state the transition is added to; nothing is exited or entered.
class IInternalTransition : public IGuardedTransition {};

class IInitialTransition : public ITransition {
public:
    virtual IState* getTarget() const = 0;
};

} // namespace zeb::fsm
