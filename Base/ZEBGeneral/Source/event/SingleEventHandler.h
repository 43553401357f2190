#pragma once

#include "Base/ZEBGeneral/Source/event/Handler.h"
#include "Base/ZEBGeneral/Source/event/IEventHandler.h"
#include "Base/ZEBGeneral/Source/event/SingleInheritanceLookupFilterPolicy.h"

namespace zeb::events {

// An event handler of one event class E (or derived from it); other events are declined.
template <class E, class FilterPolicy = SingleInheritanceLookupFilterPolicy<E, Event>>
class SingleEventHandler : public IEventHandler, public Handler<E> {
public:
    bool handle(const Event& event) override {
        if (!FilterPolicy::accept(event)) {
            return false;
        }
        static_cast<Handler<E>*>(this)->handle(static_cast<const E&>(event));
        return true;
    }
};

} // namespace zeb::events
