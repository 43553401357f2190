#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>

#include "Base/ZEBBasic/Source/memory/SmallObject.h"
#include "Base/ZEBGeneral/Source/util/RefCountingObject.h"

namespace zeb::lfsm {

// The event of the light-weight state machine: a reference count and a number telling the
// machine which event it is; no type information, priority or time stamp.
class LEvent : public zeb::util::RefCountingObject<zeb::util::MultiThread>,
               public zeb::memory::SmallObject<4096> {
public:
    explicit LEvent(std::int32_t eventId) : m_eventId(eventId) {}
    ~LEvent() override = default;

    std::int32_t getEventId() const { return m_eventId; }

private:
    std::int32_t m_eventId;
};

using LEventPtr = boost::intrusive_ptr<const LEvent>;

inline void intrusive_ptr_add_ref(const LEvent* pEvent) {
    const_cast<LEvent*>(pEvent)->addRef();
}

// Deletes the event through its virtual destructor when the last reference goes.
inline void intrusive_ptr_release(const LEvent* pEvent) {
    if (pEvent != nullptr && const_cast<LEvent*>(pEvent)->releaseRef() == 0) {
        delete pEvent;
    }
}

} // namespace zeb::lfsm
