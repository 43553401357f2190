#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/ProcessIdent.h"

class ZEBMail;

// A copy of a process mail kept for logging, with the time it was stored.
class StorageMail {
public:
    static constexpr std::int32_t kMessageId = -3;
    static constexpr int kDataSize = 200;

    // Copies header and body of the mail (at most 200 bytes of body).
    void store(const ZEBMail& mail, std::int32_t timeOfDay, std::uint32_t tick);

    std::int32_t timeOfDay = 0; // hh * 10000 + mm * 100 + ss
    std::int32_t messageId = 0;
    ProcessIdent sender;
    ProcessIdent receiver;
    std::uint32_t tick = 0; // milliseconds
    std::uint8_t kind = 3;
    std::int32_t length = 0;
    std::uint8_t data[kDataSize] = {};
};
