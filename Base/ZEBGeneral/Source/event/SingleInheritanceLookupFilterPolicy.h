#pragma once

#include "Base/ZEBGeneral/Source/event/Event.h"
#include "Base/ZEBGeneral/Source/util/TypeInfo.h"

namespace zeb::events {

// Accepts an event of class E or of a class derived from E (by the single-inheritance
// chain, no run-time cast).
template <class E, class Base = Event> struct SingleInheritanceLookupFilterPolicy {
    static bool accept(const Base& event) {
        static const zeb::util::TypeInfo type(typeid(E));
        return event.inheritanceDistance(type) >= 0;
    }
};

} // namespace zeb::events
