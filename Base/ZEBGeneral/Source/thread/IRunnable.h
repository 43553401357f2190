#pragma once

#include "Base/ZEBGeneral/Source/event/IAsynchCompletionToken.h"

namespace zeb::thread {

// One unit of work handed to a thread. It is also the token of its own completion report.
class IRunnable : public zeb::events::IAsynchCompletionToken {
public:
    ~IRunnable() override = default;
    virtual void run() = 0;
};

} // namespace zeb::thread
