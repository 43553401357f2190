#pragma once

#include "Base/ZEBGeneral/Source/event/IEventDispatcher.h"
#include "Base/ZEBGeneral/Source/thread/IRunnable.h"
#include "Base/ZEBGeneral/Source/thread/IThread.h"

namespace zeb::thread {

// A thread that runs one runnable at a time on request and reports the end of each as a
// CompletionEvent whose subject is the runnable.
class IWorkerThread : public IThread {
public:
    ~IWorkerThread() override = default;
    virtual bool isBusy() const = 0;
    // A null runnable throws AssertNotNullFailure "r"; while busy IllegalStateException
    // "I'm busy". A null dispatcher means no completion report.
    virtual void execute(IRunnable* r, zeb::events::IEventDispatcher* pCompletionDispatcher) = 0;
};

} // namespace zeb::thread
