#pragma once

// Puts a handler of one family (time-event handlers, mail handlers) into an event service's
// handler list: the filter passes an event to its target only when the event is of the
// family's base class or derived from it.

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBGeneral/Source/event/IEventHandler.h"
#include "Base/ZEBGeneral/Source/event/SingleInheritanceLookupFilterPolicy.h"

namespace zeb::events {

// TargetHandler offers `handle(const FilteredBase&)` or, for mail handlers,
// `handleMail(FilteredBase&)`; the Call policy says which.
template <class TargetHandler, class FilteredBase, class Call, class Handler = IEventHandler,
          class FilterPolicy = SingleInheritanceLookupFilterPolicy<FilteredBase, Event>>
class EventHandlerFilter : public Handler {
public:
    explicit EventHandlerFilter(TargetHandler* pTargetHandler) : m_pTargetHandler(pTargetHandler) {
        zeb::assert::assertNotNull(pTargetHandler, "pTargetHandler", __FILE__, __LINE__);
    }

    bool handle(const Event& event) override {
        if (!FilterPolicy::accept(event)) {
            return false;
        }
        return Call::call(*m_pTargetHandler, static_cast<const FilteredBase&>(event));
    }

    TargetHandler* target() const { return m_pTargetHandler; }

private:
    TargetHandler* m_pTargetHandler;
};

} // namespace zeb::events
