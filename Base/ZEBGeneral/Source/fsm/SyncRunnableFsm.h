#pragma once

#include "Base/ZEBGeneral/Source/fsm/Fsm.h"
#include "Base/ZEBGeneral/Source/thread/ISyncRunnable.h"

namespace zeb::thread::detail {

// Cycle and hand-over events of the runnable machine.
class EvNewRunnable : public zeb::events::Event {
public:
    explicit EvNewRunnable(ISyncRunnable* pRunnable) : Event(2, 0), m_pRunnable(pRunnable) {}
    ISyncRunnable* getRunnable() const { return m_pRunnable; }
    ZEB_EVENT_CHAIN(EvNewRunnable, zeb::events::Event)

private:
    ISyncRunnable* m_pRunnable;
};

#define ZEB_SYNC_RUNNABLE_EVENT(Name, Parent)                                                                \
    class Name : public Parent {                                                                             \
    public:                                                                                                  \
        Name() = default;                                                                                    \
        ZEB_EVENT_CHAIN(Name, Parent)                                                                        \
    };

class EvCancel : public zeb::events::Event {
public:
    EvCancel() : Event(2, 0) {}
    ZEB_EVENT_CHAIN(EvCancel, zeb::events::Event)
};
class EvSync : public zeb::events::Event {
public:
    EvSync() : Event(2, 0) {}
    ZEB_EVENT_CHAIN(EvSync, zeb::events::Event)
};
ZEB_SYNC_RUNNABLE_EVENT(EvInitEntry, EvSync)
ZEB_SYNC_RUNNABLE_EVENT(EvInitExecute, EvSync)
ZEB_SYNC_RUNNABLE_EVENT(EvRun, EvSync)
ZEB_SYNC_RUNNABLE_EVENT(EvRunEntry, EvRun)
ZEB_SYNC_RUNNABLE_EVENT(EvRunExecute, EvRun)
ZEB_SYNC_RUNNABLE_EVENT(EvPostRunExecute, EvRun)

#undef ZEB_SYNC_RUNNABLE_EVENT

// Gives a runnable that may be handed over at any point of the synchronisation cycle the
// whole cycle from its start: init entry, init execute and run entry come first, whatever
// phase the cycle is in. Driven by the synchronous worker thread under its lock.
class SyncRunnableFsm : public zeb::fsm::Fsm<zeb::fsm::IFsm, zeb::thread::NoLock> {
public:
    SyncRunnableFsm();

    void newRunnable(ISyncRunnable* pRunnable);
    void cancel();
    void initEntry();
    void initExecute();
    void runEntry();
    void runExecute();
    void postRunExecute();

    ISyncRunnable* getRunnable() const { return m_pRunnable; }
    void setRunnable(ISyncRunnable* pRunnable) { m_pRunnable = pRunnable; }

    // The process-wide event instances.
    static const zeb::events::EventPtr& cancelEvent();
    static const zeb::events::EventPtr& initEntryEvent();
    static const zeb::events::EventPtr& initExecuteEvent();
    static const zeb::events::EventPtr& runEntryEvent();
    static const zeb::events::EventPtr& runExecuteEvent();
    static const zeb::events::EventPtr& postRunExecuteEvent();

private:
    ISyncRunnable* m_pRunnable = nullptr;
    zeb::fsm::IState* m_pStarted = nullptr;
};

} // namespace zeb::thread::detail
