#pragma once

// Keeps the publications of some event types for a while after start-up and replays them to
// every later subscriber, so that a late starter still learns, for example, which peers came
// up before it subscribed.

#include <cstdint>
#include <memory>
#include <vector>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBGeneral/Source/ZEBStopWatch.h"
#include "Base/ZEBGeneral/Source/event/EventFilter.h"
#include "Base/ZEBGeneral/Source/event/IRepublishFilter.h"
#include "Base/ZEBGeneral/Source/event/TimeStampedEvent.h"

namespace zeb::events {

// Used only on the republisher's thread; takes no lock.
template <class... Es> class TimeBoundRepublishFilter : public IRepublishFilter {
public:
    // Takes the stop watch and starts it (reset first) with seconds x 1000 ms.
    TimeBoundRepublishFilter(std::int32_t seconds, IZEBStopWatch* pWatch) : m_pWatch(pWatch) {
        ZEB_REQUIRE_NOT_NULL(pWatch);
        m_pWatch->start(seconds * 1000, true);
    }

    // Records an accepted event while the bound lasts; once it has passed, forgets everything.
    void offer(const TimeStampedEvent& entry) override {
        if (m_pWatch->isExpired()) {
            m_recorded.clear();
            return;
        }
        if (entry.event && m_filter.accepts(*entry.event)) {
            m_recorded.push_back(entry);
        }
    }
    void pushEvent(const TimeStampedEvent& entry) { offer(entry); }

    // Hands every recorded entry, in recorded order; they stay recorded for later subscribers.
    void republish(ITimeStampedEventInserter& inserter) override {
        if (m_pWatch->isExpired()) {
            m_recorded.clear();
            return;
        }
        for (const TimeStampedEvent& entry : m_recorded) {
            inserter.insert(entry);
        }
    }

    const std::vector<TimeStampedEvent>& recorded() const { return m_recorded; }

private:
    std::vector<TimeStampedEvent> m_recorded;
    std::unique_ptr<IZEBStopWatch> m_pWatch;
    EventFilter<Es...> m_filter;
};

} // namespace zeb::events
