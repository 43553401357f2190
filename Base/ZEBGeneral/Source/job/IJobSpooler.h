#pragma once

#include <cstdint>
#include <memory>

#include "Base/ZEBGeneral/Source/thread/IRunnable.h"

namespace zeb::job {

// Told how each job ended; every call comes on the spooler's context thread.
class IJobListener {
public:
    virtual void jobCompleted(std::int32_t jobId) = 0;
    // wasRunning: the job had started when its time-out came; it still completes later.
    virtual void jobTimedOut(std::int32_t jobId, bool wasRunning) = 0;
    virtual void jobCanceled(std::int32_t jobId) = 0;
    virtual ~IJobListener() = default;
};

class IJobIdGenerator {
public:
    virtual std::int32_t nextId() = 0;
    virtual ~IJobIdGenerator() = default;
};

// Runs jobs on pooled worker threads on behalf of one active context: at most a fixed number
// at a time, the most urgent waiting job first, each with an optional time-out. Jobs may be
// submitted and canceled from any thread.
class IJobSpooler {
public:
    // timeoutMs 0: none. The time-out counts from queueing and covers waiting and running.
    virtual std::int32_t submit(const std::shared_ptr<zeb::thread::IRunnable>& spJob, std::int32_t timeoutMs,
                                std::int32_t priority, const std::shared_ptr<IJobListener>& spListener) = 0;
    // With the spooler's default priority.
    virtual std::int32_t submit(const std::shared_ptr<zeb::thread::IRunnable>& spJob, std::int32_t timeoutMs,
                                const std::shared_ptr<IJobListener>& spListener) = 0;
    // True when a waiting job was withdrawn; a running or not yet queued job cannot be.
    virtual bool cancel(std::int32_t jobId) = 0;
    virtual ~IJobSpooler() = default;
};

} // namespace zeb::job
