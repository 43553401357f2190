#pragma once

#include <iosfwd>
#include <memory>

#include "Base/ZEBGeneral/Source/fsm/detail/FsmImpl.h"
#include "Base/ZEBGeneral/Source/fsm/detail/InitialTransition.h"

namespace zeb::fsm {

// The front of a machine. A machine class derives from it, builds and links its states and
// transitions in its constructor, calls setTopState with its top state and then initialize;
// from then on events reach it through dispatch and are processed to completion, one at a
// time. A machine belongs to the one thread that drives it (LockPolicy NoLock).
template <class Interface = IFsm, class LockPolicy = thread::NoLock>
class Fsm : public detail::AbstractFsmElement<Interface, void> {
    using FsmBaseT = detail::AbstractFsmElement<Interface, void>;

public:
    Fsm(const char* name, std::size_t traceCapacity, void* pContext, LockPolicy* pLockPolicy,
        ITimeStampProvider* pTimeStampProvider)
        : FsmBaseT(name, pContext), m_spEngine(std::make_shared<detail::FsmImpl<Fsm>>(
                                        this, traceCapacity, pLockPolicy, pTimeStampProvider)) {}

    Fsm(const char* name, std::size_t traceCapacity, ITimeStampProvider* pTimeStampProvider)
        : Fsm(name, traceCapacity, nullptr, new LockPolicy(), pTimeStampProvider) {}

    IState* getTopState() const override { return m_spEngine->getTopState(); }
    IState* getCurrentState() const override { return m_spEngine->getCurrentState(); }
    bool isInState(const IState* pState) const override { return m_spEngine->isInState(pState); }
    void dispatch(const EventPtr& spEvent) override { m_spEngine->dispatch(spEvent); }

    // Tracing: the mask selects the kinds recorded (TraceKind bits; 0 after construction).
    void setTraceMask(unsigned mask) { m_spEngine->getTrace().setMask(mask); }
    unsigned getTraceMask() const { return m_spEngine->getTrace().getMask(); }
    const detail::MutableTrace& getTrace() const { return m_spEngine->getTrace(); }
    void clearTrace() { m_spEngine->getTrace().clear(); }
    // The recorded trace, oldest first, one line per record.
    void dumpTrace(std::ostream& out) const { m_spEngine->getTrace().dump(out); }

    detail::FsmEngine& getEngine() { return *m_spEngine; }
    const detail::FsmEngine& getEngine() const { return *m_spEngine; }

protected:
    void setTopState(IState* pTopState) { m_spEngine->setTopState(pTopState); }
    void initialize() { m_spEngine->initialize(); }

private:
    std::shared_ptr<detail::FsmImpl<Fsm>> m_spEngine;
};

} // namespace zeb::fsm
