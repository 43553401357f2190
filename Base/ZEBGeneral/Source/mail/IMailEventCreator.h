#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/memory/IMemoryPool.h"

class ZEBMail;

namespace zeb::mail {

class MailEvent;

// Builds the mail event of one message id.
class IMailEventCreator {
public:
    virtual std::int32_t messageId() const = 0;
    // A new event from the pool (null: the small objects' default pool); the caller wraps
    // it in an intrusive pointer.
    virtual MailEvent* create(const ZEBMail& mail, zeb::memory::IMemoryPool* pool) = 0;
    virtual ~IMailEventCreator() = default;
};

} // namespace zeb::mail
