#pragma once

namespace zeb::events {

class TimeStampedEvent;
class ITimeStampedEventInserter;

// Keeps some of the published events so that they can be replayed to late subscribers.
class IRepublishFilter {
public:
    virtual void offer(const TimeStampedEvent& event) = 0;
    virtual void republish(ITimeStampedEventInserter& inserter) = 0;
    virtual ~IRepublishFilter() = default;
};

} // namespace zeb::events
