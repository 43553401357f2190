#pragma once

#include "Base/ZEBGeneral/Source/fsm/IFsmElement.h"

namespace zeb::fsm {

class IExternalTransition;
class IInternalTransition;
class IInitialTransition;

// A state as the engine sees it. Levels are nesting depths (root 0); the engine compares
// them to find the common ancestor of a transition.
class IState : public IFsmElement {
public:
    virtual IState* getSuperState() const = 0;
    virtual void setSuperState(IState* pState) = 0;
    virtual unsigned getSubStateCount() const = 0;
    virtual IState* getSubState(unsigned i) const = 0;
    virtual unsigned getTransitionCount() const = 0;
    virtual IExternalTransition* getTransition(unsigned i) const = 0;
    virtual unsigned getInternalTransitionCount() const = 0;
    virtual IInternalTransition* getInternalTransition(unsigned i) const = 0;
    virtual IInitialTransition* getInitialTransition() const = 0;
    virtual IState* getDeepHistory() = 0;
    virtual void setDeepHistory(IState* pState) = 0;
    virtual IState* getShallowHistory() = 0;
    virtual void setShallowHistory(IState* pState) = 0;
    virtual unsigned getDeferredEventCount() const = 0;
    virtual const TypeInfo* getDeferredEvent(unsigned i) const = 0;
    virtual unsigned getLevel() const = 0;
    virtual void setLevel(unsigned level) = 0;
    virtual bool isActive() const = 0;
    virtual void enter(const Event& e) = 0;
    virtual void exit(const Event& e) = 0;
};

} // namespace zeb::fsm
