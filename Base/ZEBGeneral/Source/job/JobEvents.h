#pragma once

#include <cstdint>

#include "Base/ZEBGeneral/Source/event/Event.h"

namespace zeb::job {

// How a job ended, as an event for a state machine or a context.
class JobEvent : public zeb::events::Event {
public:
    explicit JobEvent(std::int32_t jobId) : Event(2, 0), m_jobId(jobId) {}
    JobEvent(const JobEvent&) = default;
    ZEB_EVENT_CHAIN(JobEvent, zeb::events::Event)
    std::int32_t jobId() const { return m_jobId; }

private:
    std::int32_t m_jobId;
};

class EvJobCompleted : public JobEvent {
public:
    explicit EvJobCompleted(std::int32_t jobId) : JobEvent(jobId) {}
    EvJobCompleted(const EvJobCompleted&) = default;
    ZEB_EVENT_CHAIN(EvJobCompleted, JobEvent)
};

class EvJobTimeout : public JobEvent {
public:
    EvJobTimeout(std::int32_t jobId, bool wasRunning) : JobEvent(jobId), m_wasRunning(wasRunning) {}
    EvJobTimeout(const EvJobTimeout&) = default;
    ZEB_EVENT_CHAIN(EvJobTimeout, JobEvent)
    // True when the job had started before its time-out.
    bool wasRunning() const { return m_wasRunning; }

private:
    bool m_wasRunning;
};

class EvJobCanceled : public JobEvent {
public:
    explicit EvJobCanceled(std::int32_t jobId) : JobEvent(jobId) {}
    EvJobCanceled(const EvJobCanceled&) = default;
    ZEB_EVENT_CHAIN(EvJobCanceled, JobEvent)
};

} // namespace zeb::job
