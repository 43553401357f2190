#include "Base/ZEBGeneral/Source/fsm/detail/FsmImpl.h"

#include <atomic>
#include <mutex>

#include "Base/ZEBBasic/Source/Singleton.h"
#include "Base/ZEBGeneral/Source/fsm/detail/InitialTransition.h"

namespace zeb::fsm::detail {

const EventPtr& InitializationEvent::instance() {
    static std::atomic<EventPtr*> s_pInstance{nullptr};
    return createOnce(s_pInstance, [] { return new EventPtr(new InitializationEvent()); });
}

namespace {

class NewTopTransition : public ExternalTransition<NewTopEvent, 0, FsmEngine> {
public:
    NewTopTransition(const char* name, IState* pTarget, FsmEngine* pEngine)
        : ExternalTransition<NewTopEvent, 0, FsmEngine>(name, pTarget, pEngine) {}
    void action(const NewTopEvent& e) override { getContext()->takeNewTop(e.getTopState()); }
};

class InitializeTransition : public ExternalTransition<InitializationEvent, 1, FsmEngine> {
public:
    InitializeTransition(IState* pTarget, FsmEngine* pEngine)
        : ExternalTransition<InitializationEvent, 1, FsmEngine>("Validity guard", "U-InitEv", pTarget,
                                                                pEngine) {}
    bool evaluate(const InitializationEvent&) override { return getContext()->getTopState() != nullptr; }
};

} // namespace

// "Initialized": its initial transition leads to the application's top state.
class FsmEngine::InitializedState : public State<FsmEngine> {
public:
    class DefaultInitialTransition : public AbstractTransition<IInitialTransition, Event, FsmEngine> {
    public:
        explicit DefaultInitialTransition(FsmEngine* pEngine)
            : AbstractTransition<IInitialTransition, Event, FsmEngine>("Default initial transition",
                                                                       pEngine) {}
        IState* getTarget() const override { return m_pTarget; }
        void setTarget(IState* pTarget) { m_pTarget = pTarget; }

    private:
        IState* m_pTarget = nullptr;
    };

    explicit InitializedState(FsmEngine* pEngine)
        : State<FsmEngine>("Initialized", pEngine), m_default(pEngine) {}

    DefaultInitialTransition& defaultInitialTransition() { return m_default; }

private:
    DefaultInitialTransition m_default;
};

// Takes the machine's lock for a call; a machine built with NoLock skips the two calls.
class FsmEngine::LockGuard {
public:
    LockGuard(thread::ILockingPolicy& lock, bool locking) : m_lock(lock), m_locking(locking) {
        if (m_locking) {
            m_lock.lock();
        }
    }
    ~LockGuard() {
        if (m_locking) {
            m_lock.unlock();
        }
    }
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;

private:
    thread::ILockingPolicy& m_lock;
    bool m_locking;
};

FsmEngine::FsmEngine(IFsm* pFront, std::size_t traceCapacity, thread::ILockingPolicy* pLockPolicy,
                     ITimeStampProvider* pTimeStampProvider)
    : AbstractFsmElement<IFsmElement, IFsm>("FsmImpl", pFront), m_root("Top", this),
      m_spLock(pLockPolicy != nullptr ? pLockPolicy : new thread::NoLock()),
      m_locking(dynamic_cast<thread::NoLock*>(m_spLock.get()) == nullptr),
      m_trace(traceCapacity, pTimeStampProvider), m_deferred(pFront) {
    m_trace.setMask(0);
    m_pUninitialized = addElement(new State<FsmEngine>("Uninitialized", nullptr));
    m_pInitialized = addElement(new InitializedState(this));
    m_root.addSubState(m_pUninitialized);
    m_root.addSubState(m_pInitialized);
    m_root.setShallowHistory(m_pUninitialized);
    m_root.setDeepHistory(m_pUninitialized);
    m_pUninitialized->addTransition(addElement(new NewTopTransition("U-NewTopEv", m_pUninitialized, this)));
    m_pUninitialized->addTransition(addElement(new InitializeTransition(m_pInitialized, this)));
    m_pInitialized->addTransition(addElement(new NewTopTransition("I-NewTopEv", m_pUninitialized, this)));
    m_pCurrentState = m_pUninitialized;
    m_path.reserve(16);
}

FsmEngine::~FsmEngine() = default;

IState* FsmEngine::getUninitializedState() const {
    return m_pUninitialized;
}
IState* FsmEngine::getInitializedState() const {
    return m_pInitialized;
}

void FsmEngine::dispatch(const EventPtr& spEvent) {
    LockGuard guard(*m_spLock, m_locking);
    if (!m_pInitialized->isActive()) {
        ZEB_FSM_ILLEGAL_STATE("FSM is not initialized.");
    }
    if (m_processing || !m_queue.empty()) {
        m_queue.push(spEvent);
        if (!m_processing) {
            processQueue();
        }
        return;
    }
    // An idle machine with an empty queue would take this very event first: handle it
    // straight away, and then whatever it queued. The engine holds its own reference, as
    // the queue would: an action may well drop the pointer the caller passed.
    const EventPtr hold(spEvent);
    processQueue(&hold);
}

void FsmEngine::setTopState(IState* pTopState) {
    LockGuard guard(*m_spLock, m_locking);
    m_queue.push(EventPtr(new NewTopEvent(pTopState)));
    if (!m_processing) {
        processQueue();
    }
}

void FsmEngine::initialize() {
    LockGuard guard(*m_spLock, m_locking);
    m_queue.push(InitializationEvent::instance());
    if (!m_processing) {
        processQueue();
    }
    if (!m_pInitialized->isActive()) {
        ZEB_FSM_ILLEGAL_STATE("Invalid application state hierarchy.");
    }
}

bool FsmEngine::isInState(const IState* pState) const {
    LockGuard guard(*m_spLock, m_locking);
    for (const IState* s = m_pCurrentState; s != nullptr; s = s->getSuperState()) {
        if (s == pState) {
            return true;
        }
    }
    return false;
}

void FsmEngine::processQueue(const EventPtr* pFirst) {
    // Cleared on every way out: a hook that throws must not leave the machine believing it
    // is still busy, or every later dispatch would only queue and nothing would run again.
    struct ProcessingFlag {
        bool& flag;
        explicit ProcessingFlag(bool& f) : flag(f) { flag = true; }
        ~ProcessingFlag() { flag = false; }
    } processing(m_processing);

    if (pFirst != nullptr) {
        if (m_deferred.isDeferred(**pFirst)) {
            m_deferred.defer(*pFirst);
        } else {
            handle(**pFirst);
        }
    }
    while (!m_queue.empty()) {
        EventPtr spEvent = m_queue.take();
        if (m_deferred.isDeferred(*spEvent)) {
            m_deferred.defer(spEvent);
        } else {
            handle(*spEvent);
        }
    }
}

bool FsmEngine::isTriggered(IGuardedTransition* pTransition, const Event& e, const IState* pSource,
                            const IState* pTarget) {
    if (!pTransition->isTriggeredBy(e)) {
        return false;
    }
    m_trace.transitionTriggered(pTransition, e, pSource, pTarget);
    const unsigned guards = pTransition->getGuardCount();
    for (unsigned i = 0; i < guards; ++i) {
        IGuard* pGuard = pTransition->getGuard(i);
        m_trace.evaluatingGuard(pGuard, pTransition);
        const bool result = pGuard->evaluate(e);
        m_trace.guardEvaluated(pGuard, pTransition, result);
        if (!result) {
            return false;
        }
    }
    return true;
}

void FsmEngine::handle(const Event& e) {
    for (IState* s = m_pCurrentState; s != nullptr; s = s->getSuperState()) {
        const unsigned internals = s->getInternalTransitionCount();
        for (unsigned i = 0; i < internals; ++i) {
            IInternalTransition* t = s->getInternalTransition(i);
            if (isTriggered(t, e, s, s)) {
                m_trace.transitionFiring(t, e, s, s);
                m_trace.executingTransitionAction(t, e, s, s);
                t->executeAction(e);
                m_trace.transitionActionCompleted(t, e, s, s);
                m_trace.transitionCompleted(t, e, s, s);
                return;
            }
        }
        const unsigned externals = s->getTransitionCount();
        for (unsigned i = 0; i < externals; ++i) {
            IExternalTransition* t = s->getTransition(i);
            if (isTriggered(t, e, s, t->getTarget())) {
                fire(t, s, e);
                return;
            }
        }
    }
}

IState* FsmEngine::buildEntryPath(IState* pTarget) {
    m_path.clear();
    IState* r = pTarget;
    while (IInitialTransition* pInitial = r->getInitialTransition()) {
        IState* n = pInitial->getTarget();
        if (n == nullptr || n == r) {
            break;
        }
        r = n;
    }
    IState* const pParent = pTarget->getSuperState();
    for (IState* x = r; x != nullptr && x != pParent; x = x->getSuperState()) {
        m_path.push_back(x);
    }
    m_path.push_back(pParent);
    return r;
}

IState* FsmEngine::exitDownTo(unsigned level, const Event& e) {
    IState* s = m_pCurrentState;
    while (s != nullptr && s->getLevel() >= level) {
        exitState(s, e);
        s = s->getSuperState();
    }
    return s;
}

IState* FsmEngine::exitToCommonAncestor(IState* pSource, IState* pTarget, const Event& e) {
    IState* const p = m_path.back();
    m_path.pop_back();
    IState* const sourceParent = pSource->getSuperState();
    const unsigned sourceLevel = pSource->getLevel();

    if (p == sourceParent) {
        exitDownTo(sourceLevel, e);
        return sourceParent;
    }
    if (sourceParent == nullptr || p == nullptr) {
        for (IState* x = p; x != nullptr; x = x->getSuperState()) {
            m_path.push_back(x);
        }
        exitDownTo(0, e);
        return nullptr;
    }
    if (pTarget == sourceParent) {
        exitDownTo(sourceLevel, e);
        m_path.pop_back();
        return pTarget;
    }

    IState* x = nullptr;
    IState* b = nullptr;
    const unsigned parentLevel = p->getLevel();
    const unsigned sourceParentLevel = sourceParent->getLevel();
    if (parentLevel < sourceParentLevel) {
        b = p;
        x = exitDownTo(parentLevel + 1, e);
    } else if (sourceParentLevel < parentLevel) {
        b = p;
        while (b != nullptr && b->getLevel() >= sourceLevel + 1) {
            m_path.push_back(b);
            b = b->getSuperState();
        }
        x = exitDownTo(sourceLevel + 1, e);
    } else {
        exitDownTo(sourceLevel, e);
        x = sourceParent;
        b = p;
    }
    while (x != b) {
        m_path.push_back(b);
        exitState(x, e);
        x = x->getSuperState();
        b = b->getSuperState();
    }
    return x;
}

void FsmEngine::fire(IExternalTransition* pTransition, IState* pSource, const Event& e) {
    IState* const pTarget = pTransition->getTarget();
    m_trace.transitionFiring(pTransition, e, pSource, pTarget);
    IState* const pFinal = buildEntryPath(pTarget);
    IState* const pAncestor = exitToCommonAncestor(pSource, pTarget, e);

    m_trace.executingTransitionAction(pTransition, e, pSource, pTarget);
    pTransition->executeAction(e);
    m_trace.transitionActionCompleted(pTransition, e, pSource, pTarget);

    if (m_path.empty()) {
        // Nothing lies between the common ancestor and the final state: the final state is the
        // ancestor itself (a transition to the own super state, or to a history that leads to
        // its still active owner). It stays active and becomes the innermost state; entering
        // it again without an exit would run its entry twice.
        for (IState* a = pAncestor; a != nullptr; a = a->getSuperState()) {
            a->setDeepHistory(pFinal);
        }
        m_pCurrentState = pFinal;
        m_trace.transitionCompleted(pTransition, e, pSource, pTarget);
        return;
    }

    if (pAncestor != nullptr) {
        pAncestor->setShallowHistory(m_path.back());
        for (IState* a = pAncestor; a != nullptr; a = a->getSuperState()) {
            a->setDeepHistory(pFinal);
        }
    }
    while (m_path.size() > 1) {
        IState* x = m_path.back();
        m_path.pop_back();
        x->setShallowHistory(m_path.back());
        x->setDeepHistory(pFinal);
        enterState(x, e);
    }
    pFinal->setShallowHistory(pFinal);
    pFinal->setDeepHistory(pFinal);
    enterState(pFinal, e);
    m_pCurrentState = pFinal;
    m_trace.transitionCompleted(pTransition, e, pSource, pTarget);
}

void FsmEngine::exitState(IState* pState, const Event& e) {
    m_trace.stateExit(pState);
    pState->exit(e);
    m_trace.stateExited(pState);
    m_deferred.stateExited(pState);
}

void FsmEngine::enterState(IState* pState, const Event& e) {
    m_deferred.stateEntered(pState);
    m_trace.stateEnter(pState);
    pState->enter(e);
    m_trace.stateEntered(pState);
}

void FsmEngine::takeNewTop(IState* pTopState) {
    if (m_pTopState != nullptr) {
        m_pInitialized->removeSubState(m_pTopState);
        m_pInitialized->setInitialTransition(nullptr);
    }
    // A null top leaves the machine without one, so that a later initialize reports the
    // hierarchy as invalid instead of entering a state that is no longer attached.
    m_pTopState = pTopState;
    if (pTopState != nullptr) {
        m_pInitialized->addSubState(pTopState);
        m_pInitialized->defaultInitialTransition().setTarget(pTopState);
        m_pInitialized->setInitialTransition(&m_pInitialized->defaultInitialTransition());
    }
    m_queue.clear();
}

} // namespace zeb::fsm::detail
