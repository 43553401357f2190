#pragma once

// What the engine takes from the event system and the base library, gathered in one place:
// the event base and its pointer, the dispatcher face, type identities, element names, the
// exceptions the engine raises and the time stamps of trace records.

#include <cstdint>

#include <boost/intrusive_ptr.hpp>

#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBBasic/Source/time/ITimeStampProvider.h"
#include "Base/ZEBBasic/Source/time/TimeStamp.h"
#include "Base/ZEBGeneral/Source/event/Event.h"
#include "Base/ZEBGeneral/Source/event/IEventDispatcher.h"
#include "Base/ZEBGeneral/Source/util/TypeInfo.h"

namespace zeb::fsm {

using Event = ::zeb::events::Event;
using EventPtr = ::zeb::events::EventPtr;
using IEventDispatcher = ::zeb::events::IEventDispatcher;
using TypeInfo = ::zeb::util::TypeInfo;
using TimeStamp = ::zeb::time::TimeStamp;
using ITimeStampProvider = ::zeb::time::ITimeStampProvider;

namespace detail {

inline std::int32_t eventPriority(const Event& e) {
    return e.priority();
}
inline const char* eventTypeName(const Event& e) {
    return e.typeName();
}
inline const char* eventDescription(const Event& e) {
    return e.toString();
}
inline const char* nameText(const ZEBString& name) {
    return name.text();
}
double stampSeconds(const TimeStamp& stamp);

// Raise the framework's exceptions; out of line so that the hot paths stay small.
[[noreturn]] void throwIllegalState(const char* file, int line, const char* message);
[[noreturn]] void throwNotNull(const char* file, int line, const char* name);
[[noreturn]] void throwIndexOutOfBounds(const char* file, int line, const char* name, unsigned index,
                                        unsigned count);

template <class P> inline void checkNotNull(const P* p, const char* name, const char* file, int line) {
    if (p == nullptr) {
        throwNotNull(file, line, name);
    }
}

inline void checkIndex(unsigned i, std::size_t count, const char* file, int line) {
    if (i >= count) {
        throwIndexOutOfBounds(file, line, "i", i, static_cast<unsigned>(count));
    }
}

} // namespace detail
} // namespace zeb::fsm

#define ZEB_FSM_NOT_NULL(p, name) ::zeb::fsm::detail::checkNotNull((p), (name), __FILE__, __LINE__)
#define ZEB_FSM_INDEX(i, count) ::zeb::fsm::detail::checkIndex((i), (count), __FILE__, __LINE__)
#define ZEB_FSM_ILLEGAL_STATE(msg) ::zeb::fsm::detail::throwIllegalState(__FILE__, __LINE__, (msg))
