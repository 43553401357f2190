#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "Base/ZEBBasic/Source/memory/LockingPolicy.h"
#include "Base/ZEBGeneral/Source/event/PriorityEventQueue.h"
#include "Base/ZEBGeneral/Source/fsm/DeferredEventManager.h"
#include "Base/ZEBGeneral/Source/fsm/IFsm.h"
#include "Base/ZEBGeneral/Source/fsm/State.h"
#include "Base/ZEBGeneral/Source/fsm/detail/ExternalTransition.h"
#include "Base/ZEBGeneral/Source/fsm/detail/MutableTrace.h"

namespace zeb::fsm::detail {

// Asks the machine to take a new application top state (null: none).
class NewTopEvent : public Event {
public:
    explicit NewTopEvent(IState* pTopState) : Event(2, 0), m_pTopState(pTopState) {}
    IState* getTopState() const { return m_pTopState; }
    ZEB_EVENT_CHAIN(NewTopEvent, Event)

private:
    IState* m_pTopState;
};

// Enters the application states; one instance serves every machine.
class InitializationEvent : public Event {
public:
    InitializationEvent() : Event(2, 0) {}
    static const EventPtr& instance();
    ZEB_EVENT_CHAIN(InitializationEvent, Event)
};

// The machinery of one hierarchical machine: the event queue, run to completion, transition
// selection, exit and entry in hierarchical order, history, deferral and tracing. Above the
// application's states sit the engine's own: "Top" with "Uninitialized" and "Initialized",
// the application's top state being the one sub-state of "Initialized".
class FsmEngine : public AbstractFsmElement<IFsmElement, IFsm> {
public:
    // Takes ownership of the lock policy.
    FsmEngine(IFsm* pFront, std::size_t traceCapacity, thread::ILockingPolicy* pLockPolicy,
              ITimeStampProvider* pTimeStampProvider);
    ~FsmEngine() override;

    void dispatch(const EventPtr& spEvent);
    void setTopState(IState* pTopState);
    void initialize();

    bool isInState(const IState* pState) const;
    IState* getCurrentState() const { return m_pCurrentState; }
    IState* getTopState() const { return m_pTopState; }

    MutableTrace& getTrace() { return m_trace; }
    const MutableTrace& getTrace() const { return m_trace; }
    DeferredEventManager& getDeferredEventManager() { return m_deferred; }
    std::size_t getQueuedEventCount() const { return m_queue.size(); }
    bool isProcessing() const { return m_processing; }

    // The engine's own states, for tests and diagnostics.
    IState* getRootState() { return &m_root; }
    IState* getUninitializedState() const;
    IState* getInitializedState() const;

    // Action of the new-top transitions.
    void takeNewTop(IState* pTopState);

    class InitializedState;

private:
    class LockGuard;

    // Processes the first event (when given) and then the queue, to completion.
    void processQueue(const EventPtr* pFirst = nullptr);
    void handle(const Event& e);
    bool isTriggered(IGuardedTransition* pTransition, const Event& e, const IState* pSource,
                     const IState* pTarget);
    void fire(IExternalTransition* pTransition, IState* pSource, const Event& e);
    IState* buildEntryPath(IState* pTarget);
    IState* exitToCommonAncestor(IState* pSource, IState* pTarget, const Event& e);
    IState* exitDownTo(unsigned level, const Event& e);
    void exitState(IState* pState, const Event& e);
    void enterState(IState* pState, const Event& e);

    State<FsmEngine> m_root;
    State<FsmEngine>* m_pUninitialized = nullptr;
    InitializedState* m_pInitialized = nullptr;
    IState* m_pTopState = nullptr;
    IState* m_pCurrentState = nullptr;
    events::PriorityEventQueue m_queue;
    bool m_processing = false;
    std::vector<IState*> m_path;
    std::unique_ptr<thread::ILockingPolicy> m_spLock;
    bool m_locking;
    MutableTrace m_trace;
    DeferredEventManager m_deferred;
};

// The engine of a machine front class.
template <class Front> class FsmImpl : public FsmEngine {
public:
    FsmImpl(Front* pFront, std::size_t traceCapacity, thread::ILockingPolicy* pLockPolicy,
            ITimeStampProvider* pTimeStampProvider)
        : FsmEngine(pFront, traceCapacity, pLockPolicy, pTimeStampProvider) {}
};

} // namespace zeb::fsm::detail
