#pragma once

#include <cstdint>

#include "Base/ZEBGeneral/Source/event/Event.h"

namespace zeb::time {

// The base of the time events of the event-driven parts of the system: an event like any
// other, built from the same priority and event id.
class TimeEvent : public zeb::events::Event {
public:
    explicit TimeEvent(std::int32_t priority = 2, std::int32_t eventId = 0) : Event(priority, eventId) {}
};

} // namespace zeb::time
