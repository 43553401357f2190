#pragma once

#include <cstdint>

#include "Base/ZEBGeneral/Source/Message.h"

namespace zeb::exception {

// Asks the process that owns the machine outputs to switch them off. No body.
class DisableOutputMail : public Message {
public:
    static constexpr std::int32_t kMessageId = -27;

    DisableOutputMail() : Message(kMessageId) {}

    void pack(ZEBMail&) override {}
    void unpack(ZEBMail&) override {}
};

} // namespace zeb::exception
