#pragma once

#include "Base/ZEBGeneral/Source/event/Event.h"

namespace zeb::events {

// Which events a subscriber wants.
class IEventSubscription {
public:
    virtual bool matches(const Event& event) const = 0;
    virtual ~IEventSubscription() = default;
};

// A subscription that travels to the registries of other nodes.
class IRemoteEventSubscription : public IEventSubscription {
public:
    ~IRemoteEventSubscription() override = default;
};

} // namespace zeb::events
