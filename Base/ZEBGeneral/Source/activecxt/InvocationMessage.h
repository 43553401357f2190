#pragma once

#include <cstdint>

#include "Base/ZEBGeneral/Source/Message.h"

namespace zeb::activecxt::detail {

// The wake-up mail of a context's thread: it only ends the thread's wait in its mailbox and
// is dropped on arrival. No body.
class InvocationMessage : public Message {
public:
    static constexpr std::int32_t kMessageId = 1000000;
    InvocationMessage() : Message(kMessageId) {}
    void pack(ZEBMail&) override {}
    void unpack(ZEBMail&) override {}
};

} // namespace zeb::activecxt::detail
