#pragma once

#include <cstdint>

#include "Base/ZEBGeneral/Source/event/Event.h"
#include "Base/ZEBGeneral/Source/event/IAsynchCompletionToken.h"

namespace zeb::events {

// Reports that asynchronous work has finished. The receiver recognises its own work by
// comparing the subject with the token it handed out.
class CompletionEvent : public Event {
public:
    CompletionEvent(std::int32_t priority, std::int32_t eventId, IAsynchCompletionToken* pSubject)
        : Event(priority, eventId), m_pSubject(pSubject) {}
    CompletionEvent(const CompletionEvent& other) = default;
    ~CompletionEvent() override = default;

    ZEB_EVENT_CHAIN(CompletionEvent, Event)

    IAsynchCompletionToken* getSubject() const { return m_pSubject; }

private:
    IAsynchCompletionToken* m_pSubject;
};

namespace detail {

// The stop marker of an event processor's loop: delivering it ends processEvents.
class NullEvent : public Event {
public:
    NullEvent() : Event(2, 0) {}
    ~NullEvent() override = default;
};

// The one instance of the process; lives until the program ends.
const EventPtr& nullEvent();

} // namespace detail

} // namespace zeb::events
