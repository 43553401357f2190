#pragma once

#include <cstdint>
#include <memory>

#include "Base/ZEBGeneral/Source/event/Event.h"
#include "Base/ZEBGeneral/Source/job/IJobSpooler.h"
#include "Base/ZEBGeneral/Source/time/TimeEvent.h"

namespace zeb::events {
class IEventService;
}
namespace zeb::time {
class ITimerService;
}
namespace zeb::thread {
class IWorkerThreadPool;
}

namespace zeb::job {

namespace detail {

// The time-out of one job; its type word is the tag of the spooler that scheduled it, so
// that spoolers sharing an event service recognise their own.
class JobTimeoutEvent : public zeb::time::TimeEvent {
public:
    JobTimeoutEvent(std::uint32_t spoolerTag, std::int32_t jobId)
        : TimeEvent(2, static_cast<std::int32_t>(spoolerTag)), m_jobId(jobId) {}
    JobTimeoutEvent(const JobTimeoutEvent&) = default;
    ZEB_EVENT_CHAIN(JobTimeoutEvent, zeb::time::TimeEvent)

    std::uint32_t spoolerTag() const { return static_cast<std::uint32_t>(eventId()); }
    std::int32_t jobId() const { return m_jobId; }

private:
    std::int32_t m_jobId;
};

} // namespace detail

// Runs jobs on threads of a worker-thread pool on behalf of one active context. All
// bookkeeping and every listener call happen in the thread of the context whose event
// service the spooler is built on. The collaborators are not owned and must outlive it.
//
// A job that throws is reported on the console and counts as completed: its thread comes
// back and the next waiting job starts.
class JobSpooler : public IJobSpooler {
public:
    JobSpooler(zeb::events::IEventService* pEventService, zeb::time::ITimerService* pTimerService,
               zeb::thread::IWorkerThreadPool* pThreadPool, IJobIdGenerator* pJobIdGenerator,
               std::int32_t maxRunning, std::int32_t defaultPriority);
    ~JobSpooler() override;
    JobSpooler(const JobSpooler&) = delete;
    JobSpooler& operator=(const JobSpooler&) = delete;

    std::int32_t submit(const std::shared_ptr<zeb::thread::IRunnable>& spJob, std::int32_t timeoutMs,
                        std::int32_t priority, const std::shared_ptr<IJobListener>& spListener) override;
    std::int32_t submit(const std::shared_ptr<zeb::thread::IRunnable>& spJob, std::int32_t timeoutMs,
                        const std::shared_ptr<IJobListener>& spListener) override;
    bool cancel(std::int32_t jobId) override;

    class Impl;

private:
    Impl* m_pImpl;
};

} // namespace zeb::job
