#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/ProcessIdent.h"
#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBGeneral/Source/Message.h"

namespace zeb::exception {

// Tells the processes that subscribed to it which framework thread has died.
// Body: process id, instance, hardware unit (32-bit each), then the name with its
// terminating zero in the bytes left.
class DeadThreadMail : public Message {
public:
    static constexpr std::int32_t kMessageId = -26;

    DeadThreadMail() : Message(kMessageId) {}
    DeadThreadMail(std::int32_t hardwareUnit, std::int32_t instance, std::int32_t processId,
                   const ZEBString& name)
        : Message(kMessageId), m_threadIdent(processId, instance, hardwareUnit), m_threadName(name) {}

    // A name that does not fit is reported by the string and travels as an empty text.
    void pack(ZEBMail& mail) override;
    void unpack(ZEBMail& mail) override;

    const ProcessIdent& threadIdent() const { return m_threadIdent; }
    const ZEBString& threadName() const { return m_threadName; }

private:
    ProcessIdent m_threadIdent;
    ZEBString m_threadName;
};

} // namespace zeb::exception
