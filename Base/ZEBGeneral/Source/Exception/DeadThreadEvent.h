#pragma once

#include "Base/ZEBGeneral/Source/Exception/ThreadInfo.h"
#include "Base/ZEBGeneral/Source/event/Event.h"

namespace zeb::exception {

// Published on the system event registry when a framework thread has died.
class DeadThreadEvent : public zeb::events::Event {
public:
    explicit DeadThreadEvent(const ThreadInfo& threadInfo) : Event(2, 0), m_threadInfo(threadInfo) {}
    DeadThreadEvent(const DeadThreadEvent& other) = default;
    ~DeadThreadEvent() override = default;

    ZEB_EVENT_CHAIN(DeadThreadEvent, zeb::events::Event)

    const ThreadInfo& getThreadInfo() const { return m_threadInfo; }

private:
    ThreadInfo m_threadInfo;
};

} // namespace zeb::exception
