#pragma once

#include <cstdint>
#include <set>

#include "Base/ZEBGeneral/Source/event/Event.h"

namespace zeb::events {

// One recorded publication: the event and its publication number (larger is later).
class TimeStampedEvent {
public:
    TimeStampedEvent() = default;
    TimeStampedEvent(const EventPtr& spEvent, std::int64_t stampValue) : event(spEvent), stamp(stampValue) {}

    EventPtr event;
    std::int64_t stamp = 0;
};

// Where republish filters put the events they replay.
class ITimeStampedEventInserter {
public:
    virtual ~ITimeStampedEventInserter() = default;
    virtual void insert(const TimeStampedEvent& event) = 0;
};

namespace detail {

// Ordered by stamp; a stamp already present is not inserted again, so an event kept by
// several filters is replayed once.
class TimeStampedEventQueue : public ITimeStampedEventInserter {
public:
    void insert(const TimeStampedEvent& event) override { m_events.insert(event); }
    void push(const TimeStampedEvent& event) { insert(event); }
    bool empty() const { return m_events.empty(); }
    std::size_t size() const { return m_events.size(); }
    // The entry with the smallest stamp, removed.
    TimeStampedEvent takeFirst() {
        TimeStampedEvent first = *m_events.begin();
        m_events.erase(m_events.begin());
        return first;
    }
    void clear() { m_events.clear(); }

private:
    struct ByStamp {
        bool operator()(const TimeStampedEvent& a, const TimeStampedEvent& b) const {
            return a.stamp < b.stamp;
        }
    };
    std::set<TimeStampedEvent, ByStamp> m_events;
};

} // namespace detail

} // namespace zeb::events
