#pragma once

#include "Base/ZEBGeneral/Source/event/Event.h"

namespace zeb::can {

// Asks the node's CAN log to write the frames it has queued to a file. It carries nothing of
// its own; whoever handles it knows where the log goes.
class CanLogDumpEvent : public zeb::events::Event {
public:
    CanLogDumpEvent() = default;
    CanLogDumpEvent(const CanLogDumpEvent& other) = default;
    ~CanLogDumpEvent() override = default;

    ZEB_EVENT_CHAIN(CanLogDumpEvent, zeb::events::Event)

    const char* typeName() const override { return "zeb::can::CanLogDumpEvent"; }
};

} // namespace zeb::can
