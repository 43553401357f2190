#pragma once

// The life-cycle events of a synchronous context, one per phase of the synchronisation
// cycle. A handler of SyncEvent hears every phase, one of InitEvent the two init phases, one
// of RunEvent run entry, run execute and post-run execute.

#include "Base/ZEBGeneral/Source/event/Event.h"

namespace zeb::activecxt {

namespace detail {
struct ProcessWideSyncEvents;
}

// Of each phase event there is one process-wide instance, dispatched again at every phase of
// every synchronous context, that is by several threads at once: it carries nothing per
// dispatch. Its time stamp stays as made (a stamp given to it is ignored, so no dispatch path
// can write to it from several threads); who needs the time of one phase stamps a copy of
// its own (clone). Handlers must not change it or mark it consumed either.
class SyncEvent : public zeb::events::Event {
public:
    // Priority 5: the phase event goes before the events of the usual priority 2 that waited
    // for the phase.
    SyncEvent() : Event(5, 0) {}
    // A copy is the caller's own, never process-wide.
    SyncEvent(const SyncEvent& other) : Event(other) {}
    ZEB_EVENT_CHAIN(SyncEvent, zeb::events::Event)

    void setTimeStamp(const zeb::time::TimeStamp& stamp) override;
    bool isProcessWide() const { return m_processWide; }

private:
    friend struct detail::ProcessWideSyncEvents;
    bool m_processWide = false;
};

class InitEvent : public SyncEvent {
public:
    InitEvent() = default;
    InitEvent(const InitEvent&) = default;
    ZEB_EVENT_CHAIN(InitEvent, SyncEvent)
};

class RunEvent : public SyncEvent {
public:
    RunEvent() = default;
    RunEvent(const RunEvent&) = default;
    ZEB_EVENT_CHAIN(RunEvent, SyncEvent)
};

#define ZEB_SYNC_PHASE_EVENT(Name, Parent)                                                                   \
    class Name : public Parent {                                                                             \
    public:                                                                                                  \
        Name() = default;                                                                                    \
        Name(const Name&) = default;                                                                         \
        ZEB_EVENT_CHAIN(Name, Parent)                                                                        \
        /* The process-wide instance, made on first use under the singleton lock. */                         \
        static const zeb::events::EventPtr& instance();                                                      \
    };

ZEB_SYNC_PHASE_EVENT(InitEntryEvent, InitEvent)
ZEB_SYNC_PHASE_EVENT(InitExecuteEvent, InitEvent)
ZEB_SYNC_PHASE_EVENT(RunEntryEvent, RunEvent)
ZEB_SYNC_PHASE_EVENT(RunExecuteEvent, RunEvent)
ZEB_SYNC_PHASE_EVENT(PostRunExecuteEvent, RunEvent)

#undef ZEB_SYNC_PHASE_EVENT

} // namespace zeb::activecxt
