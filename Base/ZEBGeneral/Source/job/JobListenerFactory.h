#pragma once

#include <memory>

#include "Base/ZEBGeneral/Source/job/IJobSpooler.h"

namespace zeb::events {
class IEventDispatcher;
}

namespace zeb::job {

// The process-wide listener that ignores every report, for fire-and-forget jobs. Never
// deleted: releasing the pointers leaves it alive.
std::shared_ptr<IJobListener> dontCareListener();

// A listener that turns each report into a job event (EvJobCompleted, EvJobTimeout,
// EvJobCanceled) dispatched to the dispatcher, which it keeps alive. A null dispatcher throws
// AssertNotNullFailure "spEventDispatcher".
std::shared_ptr<IJobListener>
dispatchingListener(const std::shared_ptr<zeb::events::IEventDispatcher>& spEventDispatcher);

} // namespace zeb::job
