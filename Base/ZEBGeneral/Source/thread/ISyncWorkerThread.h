#pragma once

#include "Base/ZEBGeneral/Source/thread/ISyncRunnable.h"
#include "Base/ZEBGeneral/Source/thread/IThread.h"

namespace zeb::thread {

// A thread that follows the node's synchronisation cycle.
class ISyncThread : public IThread {
public:
    ~ISyncThread() override = default;
    // The cycle time in milliseconds published by the master of synchronisation group 0.
    virtual int getCycleTime() const = 0;
};

// A synchronous thread that runs one handed-over runnable in the cycle's rhythm.
class ISyncWorkerThread : public ISyncThread {
public:
    ~ISyncWorkerThread() override = default;
    virtual bool isBusy() const = 0;
    // A null runnable throws AssertNotNullFailure "r"; while busy IllegalStateException
    // "I'm busy". A runnable handed over mid-cycle first gets its init and run-entry steps.
    virtual void start(ISyncRunnable* r) = 0;
    // From when it returns the runnable is not called again; harmless when idle.
    virtual void finish() = 0;
};

} // namespace zeb::thread
