#pragma once

#include "Base/ZEBGeneral/Source/fsm/IFsm.h"

namespace zeb::fsm {

// Base of a machine's context object: it stands in for the machine it is bound to, so code
// holding only the context can dispatch to the machine and ask for its state. Interfaces is
// a class deriving from IFsm and IFsmContext (in either order), possibly with the machine's
// own data and action interface.
template <class Interfaces> class AbstractFsmContextT : public Interfaces {
public:
    explicit AbstractFsmContextT(IFsm* pFsm) : m_pFsm(pFsm) { ZEB_FSM_NOT_NULL(pFsm, "pFsm"); }

    const ZEBString& getName() const override { return bound()->getName(); }
    IState* getTopState() const override { return bound()->getTopState(); }
    IState* getCurrentState() const override { return bound()->getCurrentState(); }
    bool isInState(const IState* pState) const override { return bound()->isInState(pState); }
    void dispatch(const EventPtr& spEvent) override { bound()->dispatch(spEvent); }

    void setFsm(IFsm* pFsm) override {
        ZEB_FSM_NOT_NULL(pFsm, "pFsm");
        m_pFsm = pFsm;
    }
    IFsm* getFsm() const override { return m_pFsm; }

private:
    IFsm* bound() const {
        ZEB_FSM_NOT_NULL(getFsm(), "getFsm()");
        return getFsm();
    }

    IFsm* m_pFsm;
};

namespace detail {
struct FsmThenContext : IFsm, IFsmContext {};
} // namespace detail

// The plain context over IFsm then IFsmContext.
using AbstractFsmContext = AbstractFsmContextT<detail::FsmThenContext>;

} // namespace zeb::fsm
