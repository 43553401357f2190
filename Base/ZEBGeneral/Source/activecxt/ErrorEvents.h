#pragma once

#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBGeneral/Source/event/Event.h"

namespace zeb::events {

// An error text for the handlers of a context.
class ErrorEvent : public Event {
public:
    explicit ErrorEvent(const ZEBString& text) : Event(2, 0), m_text(text) {}
    ErrorEvent(const ErrorEvent&) = default;
    ZEB_EVENT_CHAIN(ErrorEvent, Event)
    const ZEBString& text() const { return m_text; }

private:
    ZEBString m_text;
};

// A handler of the context threw: every handler of the context hears of it before the
// exception ends the context's loop.
class UncaughtExceptionEvent : public ErrorEvent {
public:
    explicit UncaughtExceptionEvent(const ZEBString& text) : ErrorEvent(text) {}
    UncaughtExceptionEvent(const UncaughtExceptionEvent&) = default;
    ZEB_EVENT_CHAIN(UncaughtExceptionEvent, ErrorEvent)
};

} // namespace zeb::events
