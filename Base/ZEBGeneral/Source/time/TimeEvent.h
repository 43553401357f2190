#pragma once

#include <cstdint>

#include "Base/ZEBGeneral/Source/event/Event.h"

namespace zeb::time {

// The base of the time events of the event-driven parts of the system: an event like any
// other, built from the same priority and event id. A scheduled time event is known by its
// instance, not by its type or contents.
class TimeEvent : public zeb::events::Event {
public:
    explicit TimeEvent(std::int32_t priority = 2, std::int32_t eventId = 0) : Event(priority, eventId) {}
    TimeEvent(const TimeEvent&) = default;
    ZEB_EVENT_CHAIN(TimeEvent, zeb::events::Event)
};

using TimeEventPtr = boost::intrusive_ptr<TimeEvent>;

} // namespace zeb::time
