#pragma once

// The internal events that the timer and mail services of an active context post into the
// context's own queue when they are called from another thread. They carry priority 3, so
// they overtake the ordinary events (priority 2) already waiting.

#include <cstdint>

#include "Base/ZEBGeneral/Source/event/Event.h"
#include "Base/ZEBGeneral/Source/time/TimeEvent.h"

namespace zeb::activecxt::detail {

inline constexpr std::int32_t kServiceEventPriority = 3;

class ScheduleTimerEvent : public zeb::events::Event {
public:
    ScheduleTimerEvent(const zeb::time::TimeEventPtr& spEvent, std::int32_t timeMs, std::int32_t periodic)
        : Event(kServiceEventPriority, 0), m_spTimeEvent(spEvent), m_timeMs(timeMs), m_periodic(periodic) {}
    ScheduleTimerEvent(const ScheduleTimerEvent&) = default;
    ZEB_EVENT_CHAIN(ScheduleTimerEvent, zeb::events::Event)

    const zeb::time::TimeEventPtr& timeEvent() const { return m_spTimeEvent; }
    std::int32_t timeMs() const { return m_timeMs; }
    // 0 once, 1 periodic.
    std::int32_t periodic() const { return m_periodic; }

private:
    zeb::time::TimeEventPtr m_spTimeEvent;
    std::int32_t m_timeMs;
    std::int32_t m_periodic;
};

class CancelTimerEvent : public zeb::events::Event {
public:
    explicit CancelTimerEvent(const zeb::time::TimeEventPtr& spEvent)
        : Event(kServiceEventPriority, 0), m_spTimeEvent(spEvent) {}
    CancelTimerEvent(const CancelTimerEvent&) = default;
    ZEB_EVENT_CHAIN(CancelTimerEvent, zeb::events::Event)

    const zeb::time::TimeEventPtr& timeEvent() const { return m_spTimeEvent; }

private:
    zeb::time::TimeEventPtr m_spTimeEvent;
};

// A handler to add or remove. The handler's interface is part of the event's type, so the
// timer service (time-event handlers) and the mail service (mail handlers) of one context,
// both offered every event of the queue, each see only their own requests: neither can take
// the other's handler for one of its own kind.
template <class H> class HandlerEvent : public zeb::events::Event {
public:
    explicit HandlerEvent(H* pHandler) : Event(kServiceEventPriority, 0), m_pHandler(pHandler) {}
    HandlerEvent(const HandlerEvent&) = default;
    ZEB_EVENT_CHAIN(HandlerEvent, zeb::events::Event)

    H* handler() const { return m_pHandler; }

private:
    H* m_pHandler;
};

template <class H> class AddHandlerEvent : public HandlerEvent<H> {
public:
    explicit AddHandlerEvent(H* pHandler) : HandlerEvent<H>(pHandler) {}
    AddHandlerEvent(const AddHandlerEvent&) = default;
    ZEB_EVENT_CHAIN(AddHandlerEvent, HandlerEvent<H>)
};

template <class H> class RemoveHandlerEvent : public HandlerEvent<H> {
public:
    explicit RemoveHandlerEvent(H* pHandler) : HandlerEvent<H>(pHandler) {}
    RemoveHandlerEvent(const RemoveHandlerEvent&) = default;
    ZEB_EVENT_CHAIN(RemoveHandlerEvent, HandlerEvent<H>)
};

} // namespace zeb::activecxt::detail
