#pragma once

#include "Base/ZEBGeneral/Source/fsm/detail/AbstractGuardedTransition.h"

namespace zeb::fsm {

// A transition from the state it is added to (addTransition) to a target state; the engine
// exits up to the common ancestor, runs the action and enters the target's path.
template <class E, int N, class Context, class Filter = detail::TriggerFilter<E>>
class ExternalTransition
    : public detail::AbstractGuardedTransition<IExternalTransition, E, N, Context, Filter> {
    using FsmBaseT = detail::AbstractGuardedTransition<IExternalTransition, E, N, Context, Filter>;

public:
    ExternalTransition(const char* name, IState* pState, Context* pContext)
        : FsmBaseT(name, pContext), m_pTarget(pState) {
        ZEB_FSM_NOT_NULL(pState, "pState");
    }

    ExternalTransition(const char* guardName, const char* name, IState* pState, Context* pContext)
        : FsmBaseT(guardName, name, pContext), m_pTarget(pState) {
        ZEB_FSM_NOT_NULL(pState, "pState");
    }

    IState* getTarget() const override { return m_pTarget; }

private:
    IState* m_pTarget;
};

// A transition handled inside the state it is added to (addInternalTransition).
template <class E, int N, class Context, class Filter = detail::TriggerFilter<E>>
class InternalTransition
    : public detail::AbstractGuardedTransition<IInternalTransition, E, N, Context, Filter> {
    using FsmBaseT = detail::AbstractGuardedTransition<IInternalTransition, E, N, Context, Filter>;

public:
    using FsmBaseT::FsmBaseT;
};

} // namespace zeb::fsm
