#pragma once

#include "Base/ZEBGeneral/Source/event/Event.h"

namespace zeb::activecxt {

// Queued into a context by its start: its handlers learn that the context runs.
class ThisActiveContextStartedEvent : public zeb::events::Event {
public:
    ThisActiveContextStartedEvent() : Event(2, 0) {}
    ThisActiveContextStartedEvent(const ThisActiveContextStartedEvent&) = default;
    ZEB_EVENT_CHAIN(ThisActiveContextStartedEvent, zeb::events::Event)
};

} // namespace zeb::activecxt
