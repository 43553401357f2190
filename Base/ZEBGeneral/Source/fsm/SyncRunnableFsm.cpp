#include "Base/ZEBGeneral/Source/fsm/SyncRunnableFsm.h"

#include "Base/ZEBBasic/Source/Singleton.h"
#include "Base/ZEBGeneral/Source/time/PerformanceCounter.h"

namespace zeb::thread::detail {

using zeb::events::EventPtr;
using zeb::fsm::ExternalTransition;
using zeb::fsm::InitialTransition;
using zeb::fsm::IState;
using zeb::fsm::State;

namespace {

template <class E> const EventPtr& sharedEvent() {
    static std::atomic<EventPtr*> s_pEvent{nullptr};
    return createOnce(s_pEvent, [] { return new EventPtr(new E()); });
}

// A state whose entry calls one step of the machine's current runnable.
template <void (ISyncRunnable::*Step)()> class SStep : public State<SyncRunnableFsm> {
public:
    SStep(const char* name, SyncRunnableFsm* pFsm) : State<SyncRunnableFsm>(name, pFsm) {}
    void onEntry(const zeb::events::Event&) override { (getContext()->getRunnable()->*Step)(); }
};

using SInit = SStep<&ISyncRunnable::initEntry>;
using SInitExecute = SStep<&ISyncRunnable::initExecute>;
using SRun = SStep<&ISyncRunnable::runEntry>;
using SRunExecute = SStep<&ISyncRunnable::runExecute>;
using SPostRunExecute = SStep<&ISyncRunnable::postRunExecute>;

class TStart : public ExternalTransition<EvSync, 1, SyncRunnableFsm> {
public:
    TStart(IState* pTarget, SyncRunnableFsm* pFsm)
        : ExternalTransition<EvSync, 1, SyncRunnableFsm>("Runnable not null", "Start", pTarget, pFsm) {}
    bool evaluate(const EvSync&) override { return getContext()->getRunnable() != nullptr; }
};

class TNewRunnable : public ExternalTransition<EvNewRunnable, 0, SyncRunnableFsm> {
public:
    TNewRunnable(IState* pTarget, SyncRunnableFsm* pFsm)
        : ExternalTransition<EvNewRunnable, 0, SyncRunnableFsm>("New runnable", pTarget, pFsm) {}
    void action(const EvNewRunnable& e) override { getContext()->setRunnable(e.getRunnable()); }
};

class TCancel : public ExternalTransition<EvCancel, 0, SyncRunnableFsm> {
public:
    TCancel(IState* pTarget, SyncRunnableFsm* pFsm)
        : ExternalTransition<EvCancel, 0, SyncRunnableFsm>("Cancel", pTarget, pFsm) {}
    void action(const EvCancel&) override { getContext()->setRunnable(nullptr); }
};

template <class E> using Plain = ExternalTransition<E, 0, SyncRunnableFsm>;

} // namespace

const EventPtr& SyncRunnableFsm::cancelEvent() {
    return sharedEvent<EvCancel>();
}
const EventPtr& SyncRunnableFsm::initEntryEvent() {
    return sharedEvent<EvInitEntry>();
}
const EventPtr& SyncRunnableFsm::initExecuteEvent() {
    return sharedEvent<EvInitExecute>();
}
const EventPtr& SyncRunnableFsm::runEntryEvent() {
    return sharedEvent<EvRunEntry>();
}
const EventPtr& SyncRunnableFsm::runExecuteEvent() {
    return sharedEvent<EvRunExecute>();
}
const EventPtr& SyncRunnableFsm::postRunExecuteEvent() {
    return sharedEvent<EvPostRunExecute>();
}

SyncRunnableFsm::SyncRunnableFsm()
    : Fsm("SyncRunnableFsm", 200, nullptr, new zeb::thread::NoLock(),
          &zeb::time::PerformanceCounter::instance()) {
    auto* pTop = addElement(new State<zeb::fsm::IFsm>("Top", this));
    auto* pIdle = addElement(new State<zeb::fsm::IFsm>("Idle", this));
    auto* pStarted = addElement(new State<zeb::fsm::IFsm>("Started", this));
    auto* pInit = addElement(new SInit("Init", this));
    auto* pInitExecute = addElement(new SInitExecute("InitExecute", this));
    auto* pRun = addElement(new SRun("Run", this));
    auto* pRunExecute = addElement(new SRunExecute("RunExecute", this));
    auto* pPostRunExecute = addElement(new SPostRunExecute("PostRunExecute", this));
    m_pStarted = pStarted;

    pTop->addSubState(pIdle);
    pTop->addSubState(pStarted);
    pTop->setInitialTransition(addElement(new InitialTransition<zeb::fsm::IFsm>(pIdle, this)));
    pIdle->addTransition(addElement(new TStart(pStarted, this)));
    pIdle->addTransition(addElement(new TNewRunnable(pIdle, this)));
    pIdle->addTransition(addElement(new TCancel(pIdle, this)));
    pStarted->addSubState(pInit);
    pStarted->addSubState(pRun);
    pStarted->setInitialTransition(addElement(new InitialTransition<zeb::fsm::IFsm>(pInit, this)));
    pStarted->addTransition(addElement(new TCancel(pIdle, this)));
    pInit->addSubState(pInitExecute);
    pInit->addTransition(addElement(new Plain<EvSync>("Init - EvSync", pInitExecute, this)));
    pInitExecute->addTransition(
        addElement(new Plain<EvInitExecute>("Init execute - EvInitExecute", pInitExecute, this)));
    pInitExecute->addTransition(addElement(new Plain<EvRun>("Init execute - EvRun", pRun, this)));
    pRun->addSubState(pRunExecute);
    pRun->addSubState(pPostRunExecute);
    pRun->addTransition(addElement(new Plain<EvRunExecute>("Run - EvRunExecute", pRunExecute, this)));
    pRunExecute->addTransition(
        addElement(new Plain<EvPostRunExecute>("Run execute - EvPostRunExecute", pPostRunExecute, this)));
    pPostRunExecute->addTransition(
        addElement(new Plain<EvRunExecute>("Post run execute - EvRunExecute", pRunExecute, this)));

    setTopState(pTop);
    initialize();
}

void SyncRunnableFsm::newRunnable(ISyncRunnable* pRunnable) {
    if (isInState(m_pStarted)) {
        dispatch(cancelEvent());
    }
    dispatch(EventPtr(new EvNewRunnable(pRunnable)));
}

void SyncRunnableFsm::cancel() {
    dispatch(cancelEvent());
}
void SyncRunnableFsm::initEntry() {
    dispatch(initEntryEvent());
}
void SyncRunnableFsm::initExecute() {
    dispatch(initExecuteEvent());
}
void SyncRunnableFsm::runEntry() {
    dispatch(runEntryEvent());
}
void SyncRunnableFsm::runExecute() {
    dispatch(runExecuteEvent());
}
void SyncRunnableFsm::postRunExecute() {
    dispatch(postRunExecuteEvent());
}

} // namespace zeb::thread::detail
