#pragma once

#include <cstdint>

#include "Base/ZEBGeneral/Source/Message.h"

// The mail a timer sends its owner when its period has elapsed.
class ZEBTimerMail : public Message {
public:
    static constexpr std::int32_t kMessageId = -1;

    ZEBTimerMail() : Message(kMessageId) {}
    explicit ZEBTimerMail(std::int32_t timerId) : Message(kMessageId), m_timerId(timerId) {}

    void pack(ZEBMail& mail) override;
    void unpack(ZEBMail& mail) override;

    std::int32_t timerId() const { return m_timerId; }
    void setTimerId(std::int32_t id) { m_timerId = id; }

private:
    std::int32_t m_timerId = 0;
};
