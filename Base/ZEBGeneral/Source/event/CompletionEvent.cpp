#include "Base/ZEBGeneral/Source/event/CompletionEvent.h"

namespace zeb::events::detail {

const EventPtr& nullEvent() {
    // Never released: queued references may outlive every static destructor.
    static const EventPtr* s_nullEvent = new EventPtr(new NullEvent());
    return *s_nullEvent;
}

namespace {
// Created during static initialisation, before any thread can race for it.
[[maybe_unused]] const EventPtr& s_touch = nullEvent();
} // namespace

} // namespace zeb::events::detail
