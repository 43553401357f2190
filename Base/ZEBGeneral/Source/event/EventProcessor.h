#pragma once

#include "Base/ZEBGeneral/Source/event/Event.h"

namespace zeb::events {

class IEventHandler;

namespace detail {
class EventProcessorImpl;
}

// The event loop core of an active context: a priority queue that any thread may fill, and
// an ordered list of handlers that the owning thread serves one event at a time. Only post
// may be called from other threads.
class EventProcessor {
public:
    EventProcessor();
    ~EventProcessor();
    EventProcessor(const EventProcessor&) = delete;
    EventProcessor& operator=(const EventProcessor&) = delete;

    void post(const EventPtr& spEvent);
    // Both under one hold of the lock, the first one first.
    void post(const EventPtr& spFirst, const EventPtr& spSecond);

    // A null handler throws AssertNotNullFailure "h". Adding one that is registered already
    // or removing one that is not changes nothing. Allowed while an event is delivered.
    void addHandler(IEventHandler* h);
    void removeHandler(IEventHandler* h);

    // Delivers queued events, also those posted meanwhile, until the queue is empty or the
    // null event has been delivered. With catchAll an exception from a handler is swallowed
    // and makes the result false; without it the exception leaves (a non-standard one as
    // BaseException "Unknown exception caught during event processing.") and the events
    // still queued stay for the next call.
    bool processEvents(bool catchAll);
    bool isProcessing() const;
    // Delivers this one event at once, swallowing handler exceptions; false when one threw.
    bool deliver(const EventPtr& spEvent);
    int getHandlerCount() const;

private:
    detail::EventProcessorImpl* m_pImpl;
};

} // namespace zeb::events
