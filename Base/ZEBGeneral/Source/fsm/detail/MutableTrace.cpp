#include "Base/ZEBGeneral/Source/fsm/detail/MutableTrace.h"

#include <cstdio>
#include <ostream>

namespace zeb::fsm {

namespace detail {

MutableTrace::MutableTrace(std::size_t capacity, ITimeStampProvider* pTimeStampProvider)
    : m_spPool(std::make_shared<memory::BoostMemoryPool<TraceEvent::kBlockSize, thread::NoLock>>()),
      m_ring(capacity), m_pTimeStampProvider(pTimeStampProvider) {
    ZEB_FSM_NOT_NULL(pTimeStampProvider, "pTimeStampProvider");
}

MutableTrace::~MutableTrace() {
    // Records go back to the pool before the pool goes.
    m_ring.clear();
}

const TraceEvent* MutableTrace::getRecord(std::size_t i) const {
    if (i >= m_count) {
        return nullptr;
    }
    return m_ring[(m_first + i) % m_ring.size()].get();
}

void MutableTrace::clear() {
    for (auto& record : m_ring) {
        record.reset();
    }
    m_first = 0;
    m_count = 0;
}

TimeStamp MutableTrace::now() const {
    TimeStamp stamp;
    m_pTimeStampProvider->timeStamp(stamp);
    return stamp;
}

void MutableTrace::append(TraceEvent* pRecord) {
    TraceEventPtr spRecord(pRecord);
    if (m_ring.empty()) {
        return;
    }
    if (m_count < m_ring.size()) {
        m_ring[(m_first + m_count) % m_ring.size()] = std::move(spRecord);
        ++m_count;
    } else {
        m_ring[m_first] = std::move(spRecord);
        m_first = (m_first + 1) % m_ring.size();
    }
}

void MutableTrace::recordState(unsigned kind, const IState* s) {
    memory::IMemoryPool* pPool = m_spPool.get();
    TimeStamp stamp = now();
    switch (kind) {
    case TraceKind::StateEnter:
        append(new (pPool) StateEnter(s, stamp));
        break;
    case TraceKind::StateEntered:
        append(new (pPool) StateEntered(s, stamp));
        break;
    case TraceKind::StateExit:
        append(new (pPool) StateExit(s, stamp));
        break;
    default:
        append(new (pPool) StateExited(s, stamp));
        break;
    }
}

void MutableTrace::recordTransition(unsigned kind, const ITransition* t, const Event& e, const IState* src,
                                    const IState* dst) {
    memory::IMemoryPool* pPool = m_spPool.get();
    TimeStamp stamp = now();
    switch (kind) {
    case TraceKind::TransitionTriggered:
        append(new (pPool) TransitionTriggered(t, stamp, e, src, dst));
        break;
    case TraceKind::TransitionFiring:
        append(new (pPool) TransitionFiring(t, stamp, e, src, dst));
        break;
    case TraceKind::TransitionCompleted:
        append(new (pPool) TransitionCompleted(t, stamp, e, src, dst));
        break;
    case TraceKind::ExecutingTransitionAction:
        append(new (pPool) ExecutingTransitionAction(t, stamp, e, src, dst));
        break;
    default:
        append(new (pPool) TransitionActionCompleted(t, stamp, e, src, dst));
        break;
    }
}

void MutableTrace::recordGuard(const IGuard* g, const ITransition* t, bool evaluated, bool result) {
    memory::IMemoryPool* pPool = m_spPool.get();
    TimeStamp stamp = now();
    if (evaluated) {
        append(new (pPool) GuardEvaluated(g, stamp, t, result));
    } else {
        append(new (pPool) EvaluatingGuard(g, stamp, t));
    }
}

void MutableTrace::dump(std::ostream& out) const {
    out << "Trace: " << m_count << " of " << m_ring.size() << " records, mask 0x" << std::hex << m_mask
        << std::dec << "\n";
    double origin = 0.0;
    for (std::size_t i = 0; i < m_count; ++i) {
        const TraceEvent* pRecord = getRecord(i);
        TimeStamp stamp = pRecord->getTimeStamp();
        double seconds = stampSeconds(stamp);
        if (i == 0) {
            origin = seconds;
        }
        char head[80];
        std::snprintf(head, sizeof(head), "%4zu %+12.6f %-26s ", i + 1, seconds - origin,
                      TraceKind::name(pRecord->getKind()));
        out << head << pRecord->toString() << "\n";
    }
}

} // namespace detail
} // namespace zeb::fsm
