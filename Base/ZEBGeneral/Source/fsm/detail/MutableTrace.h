#pragma once

#include <iosfwd>
#include <memory>
#include <vector>

#include "Base/ZEBBasic/Source/memory/BoostMemoryPool.h"
#include "Base/ZEBGeneral/Source/fsm/TraceEvent.h"

namespace zeb::fsm::detail {

// A machine's trace: records of the kinds set in the mask, in a ring of fixed capacity whose
// newest record replaces the oldest. With the mask clear a trace point costs one bit test.
class MutableTrace {
public:
    MutableTrace(std::size_t capacity, ITimeStampProvider* pTimeStampProvider);
    ~MutableTrace();

    MutableTrace(const MutableTrace&) = delete;
    MutableTrace& operator=(const MutableTrace&) = delete;

    unsigned getMask() const { return m_mask; }
    void setMask(unsigned mask) { m_mask = mask; }

    std::size_t capacity() const { return m_ring.size(); }
    std::size_t size() const { return m_count; }
    // i-th record, oldest first; null past the end.
    const TraceEvent* getRecord(std::size_t i) const;
    void clear();
    // One line per record, oldest first: number, kind, seconds since the oldest record, text.
    void dump(std::ostream& out) const;

    void stateEnter(const IState* s) {
        if (m_mask & TraceKind::StateEnter) {
            recordState(TraceKind::StateEnter, s);
        }
    }
    void stateEntered(const IState* s) {
        if (m_mask & TraceKind::StateEntered) {
            recordState(TraceKind::StateEntered, s);
        }
    }
    void stateExit(const IState* s) {
        if (m_mask & TraceKind::StateExit) {
            recordState(TraceKind::StateExit, s);
        }
    }
    void stateExited(const IState* s) {
        if (m_mask & TraceKind::StateExited) {
            recordState(TraceKind::StateExited, s);
        }
    }
    void transitionTriggered(const ITransition* t, const Event& e, const IState* src, const IState* dst) {
        if (m_mask & TraceKind::TransitionTriggered) {
            recordTransition(TraceKind::TransitionTriggered, t, e, src, dst);
        }
    }
    void transitionFiring(const ITransition* t, const Event& e, const IState* src, const IState* dst) {
        if (m_mask & TraceKind::TransitionFiring) {
            recordTransition(TraceKind::TransitionFiring, t, e, src, dst);
        }
    }
    void transitionCompleted(const ITransition* t, const Event& e, const IState* src, const IState* dst) {
        if (m_mask & TraceKind::TransitionCompleted) {
            recordTransition(TraceKind::TransitionCompleted, t, e, src, dst);
        }
    }
    void executingTransitionAction(const ITransition* t, const Event& e, const IState* src,
                                   const IState* dst) {
        if (m_mask & TraceKind::ExecutingTransitionAction) {
            recordTransition(TraceKind::ExecutingTransitionAction, t, e, src, dst);
        }
    }
    void transitionActionCompleted(const ITransition* t, const Event& e, const IState* src,
                                   const IState* dst) {
        if (m_mask & TraceKind::TransitionActionCompleted) {
            recordTransition(TraceKind::TransitionActionCompleted, t, e, src, dst);
        }
    }
    void evaluatingGuard(const IGuard* g, const ITransition* t) {
        if (m_mask & TraceKind::EvaluatingGuard) {
            recordGuard(g, t, false, false);
        }
    }
    void guardEvaluated(const IGuard* g, const ITransition* t, bool result) {
        if (m_mask & TraceKind::GuardEvaluated) {
            recordGuard(g, t, true, result);
        }
    }

private:
    void recordState(unsigned kind, const IState* s);
    void recordTransition(unsigned kind, const ITransition* t, const Event& e, const IState* src,
                          const IState* dst);
    void recordGuard(const IGuard* g, const ITransition* t, bool evaluated, bool result);
    TimeStamp now() const;
    void append(TraceEvent* pRecord);

    std::shared_ptr<memory::BoostMemoryPool<TraceEvent::kBlockSize, thread::NoLock>> m_spPool;
    std::vector<TraceEventPtr> m_ring;
    std::size_t m_first = 0;
    std::size_t m_count = 0;
    ITimeStampProvider* m_pTimeStampProvider;
    unsigned m_mask = TraceKind::All;
};

} // namespace zeb::fsm::detail
