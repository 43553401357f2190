#pragma once

#include <cstddef>
#include <string>

#include "Base/ZEBBasic/Source/memory/IMemoryPool.h"
#include "Base/ZEBGeneral/Source/fsm/ITransition.h"
#include "Base/ZEBGeneral/Source/util/RefCountingObject.h"

namespace zeb::fsm {

// The trace kinds; each is one bit of a machine's trace mask and the kind code of its records.
struct TraceKind {
    static constexpr unsigned StateEnter = 0x001;
    static constexpr unsigned StateEntered = 0x002;
    static constexpr unsigned StateExit = 0x004;
    static constexpr unsigned StateExited = 0x008;
    static constexpr unsigned TransitionTriggered = 0x010;
    static constexpr unsigned TransitionFiring = 0x020;
    static constexpr unsigned TransitionCompleted = 0x040;
    static constexpr unsigned ExecutingTransitionAction = 0x080;
    static constexpr unsigned TransitionActionCompleted = 0x100;
    static constexpr unsigned EvaluatingGuard = 0x200;
    static constexpr unsigned GuardEvaluated = 0x400;
    static constexpr unsigned All = 0x7FF;

    // "StateEnter", ... for a single bit; "?" for anything else.
    static const char* name(unsigned kind);
};

// One record of a machine's trace. Records live in 128-byte blocks of the trace's pool and
// count their references without atomics, like the machine that makes them.
class TraceEvent : public util::RefCountingObject<util::SingleThread> {
public:
    ~TraceEvent() override = default;
    virtual const IFsmElement* getElement() const = 0;
    virtual TimeStamp getTimeStamp() const = 0;
    virtual unsigned getKind() const = 0;
    // Appends the record's text.
    virtual void describe(std::string& text) const = 0;

    std::string toString() const {
        std::string text;
        describe(text);
        return text;
    }

    static void* operator new(std::size_t size, memory::IMemoryPool* pPool);
    static void operator delete(void* p, memory::IMemoryPool* pPool) noexcept;
    static void operator delete(void* p) noexcept;

    static constexpr std::size_t kBlockSize = 128;
};

inline void intrusive_ptr_add_ref(TraceEvent* p) {
    p->addRef();
}
inline void intrusive_ptr_release(TraceEvent* p) {
    if (p->releaseRef() == 0) {
        delete p;
    }
}

using TraceEventPtr = boost::intrusive_ptr<TraceEvent>;

namespace detail {

template <class ElementInterface> class AbstractTraceEventImpl : public TraceEvent {
public:
    AbstractTraceEventImpl(const ElementInterface* pElement, const TimeStamp& stamp)
        : m_pElement(pElement), m_stamp(stamp) {}
    const IFsmElement* getElement() const override { return m_pElement; }
    TimeStamp getTimeStamp() const override { return m_stamp; }

protected:
    const char* elementName() const { return nameText(m_pElement->getName()); }

private:
    const ElementInterface* m_pElement;
    TimeStamp m_stamp;
};

class StateTraceEvent : public AbstractTraceEventImpl<IState> {
public:
    using AbstractTraceEventImpl<IState>::AbstractTraceEventImpl;
};

class TransitionEvent : public AbstractTraceEventImpl<ITransition> {
public:
    TransitionEvent(const ITransition* pTransition, const TimeStamp& stamp, const Event& e,
                    const IState* pSource, const IState* pTarget)
        : AbstractTraceEventImpl<ITransition>(pTransition, stamp), m_spEvent(const_cast<Event*>(&e)),
          m_pSource(pSource), m_pTarget(pTarget) {}
    const Event& getEvent() const { return *m_spEvent; }
    const IState* getSource() const { return m_pSource; }
    const IState* getTarget() const { return m_pTarget; }

protected:
    // " from '<source>' to '<target>'"
    void appendFromTo(std::string& text) const;

private:
    EventPtr m_spEvent;
    const IState* m_pSource;
    const IState* m_pTarget;
};

class GuardEvent : public AbstractTraceEventImpl<IGuard> {
public:
    GuardEvent(const IGuard* pGuard, const TimeStamp& stamp, const ITransition* pTransition)
        : AbstractTraceEventImpl<IGuard>(pGuard, stamp), m_pTransition(pTransition) {}
    const ITransition* getTransition() const { return m_pTransition; }

protected:
    const char* transitionName() const { return nameText(m_pTransition->getName()); }

private:
    const ITransition* m_pTransition;
};

} // namespace detail

#define ZEB_FSM_TRACE_KIND(Name, Base)                                                                       \
    class Name : public detail::Base {                                                                       \
    public:                                                                                                  \
        using detail::Base::Base;                                                                            \
        unsigned getKind() const override { return TraceKind::Name; }                                        \
        void describe(std::string& text) const override;                                                     \
    };

ZEB_FSM_TRACE_KIND(StateEnter, StateTraceEvent)
ZEB_FSM_TRACE_KIND(StateEntered, StateTraceEvent)
ZEB_FSM_TRACE_KIND(StateExit, StateTraceEvent)
ZEB_FSM_TRACE_KIND(StateExited, StateTraceEvent)
ZEB_FSM_TRACE_KIND(TransitionTriggered, TransitionEvent)
ZEB_FSM_TRACE_KIND(TransitionFiring, TransitionEvent)
ZEB_FSM_TRACE_KIND(TransitionCompleted, TransitionEvent)
ZEB_FSM_TRACE_KIND(ExecutingTransitionAction, TransitionEvent)
ZEB_FSM_TRACE_KIND(TransitionActionCompleted, TransitionEvent)
ZEB_FSM_TRACE_KIND(EvaluatingGuard, GuardEvent)

#undef ZEB_FSM_TRACE_KIND

class GuardEvaluated : public detail::GuardEvent {
public:
    GuardEvaluated(const IGuard* pGuard, const TimeStamp& stamp, const ITransition* pTransition, bool result)
        : detail::GuardEvent(pGuard, stamp, pTransition), m_result(result) {}
    unsigned getKind() const override { return TraceKind::GuardEvaluated; }
    void describe(std::string& text) const override;
    bool getResult() const { return m_result; }

private:
    bool m_result;
};

} // namespace zeb::fsm
