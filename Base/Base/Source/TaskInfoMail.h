#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBGeneral/Source/Message.h"

// One task of a node's task listing, as the performance pages show it.
struct TaskInfoItem {
    std::int16_t cpuShare = 0; // tenths of a percent
    std::int32_t maxStack = 0;
    std::int32_t taskSwitches = 0;
    ZEBString name{"----------"};
};

// Body: CPU share (16 bits), maximum stack, task switches (32 bits each), then the name
// zero-terminated.
class TaskInfoMail : public Message {
public:
    static constexpr std::int32_t kMessageId = -126;
    TaskInfoMail() : Message(kMessageId) {}
    void pack(ZEBMail& mail) override;
    void unpack(ZEBMail& mail) override;

    TaskInfoItem item;
};
