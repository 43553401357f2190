#pragma once

#include "Base/ZEBGeneral/Source/behavior/Visitable.h"
#include "Base/ZEBGeneral/Source/event/Event.h"

namespace zeb::events {

// What an event service offers every queued event to.
class IEventHandler : public zeb::behavior::IVisitor {
public:
    ~IEventHandler() override = default;
    // True when a handler function ran for the event.
    virtual bool handle(const Event& event) = 0;
};

} // namespace zeb::events
