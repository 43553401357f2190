#pragma once

#include "Base/ZEBGeneral/Source/fsm/detail/AbstractTransition.h"

namespace zeb::fsm {

// The transition a state takes when it is entered as a target (setInitialTransition).
template <class Context>
class InitialTransition : public detail::AbstractTransition<IInitialTransition, Event, Context> {
    using FsmBaseT = detail::AbstractTransition<IInitialTransition, Event, Context>;

public:
    InitialTransition(IState* pTarget, Context* pContext)
        : FsmBaseT("Initial transition", pContext), m_pTarget(pTarget) {
        ZEB_FSM_NOT_NULL(pTarget, "pTarget");
    }

    IState* getTarget() const override { return m_pTarget; }
    void setTarget(IState* pTarget) { m_pTarget = pTarget; }

private:
    IState* m_pTarget;
};

} // namespace zeb::fsm
