#pragma once

#include "Base/ZEBBasic/Source/ZEBMemoryPoolHandle.h"
#include "Base/ZEBGeneral/Source/Message.h"

// Moves a buffer of the variable-size memory pool from one process to another of the same
// program without copying its data: only the handle travels.
class ZEBMemoryPoolHandleMail : public Message {
public:
    static constexpr std::int32_t kMessageId = -29;

    ZEBMemoryPoolHandleMail() : Message(kMessageId) {}
    explicit ZEBMemoryPoolHandleMail(const ZEBMemoryPoolHandle& handle)
        : Message(kMessageId), m_handle(handle) {}

    // Size class, then the buffer address as two 32-bit words, low first.
    void pack(ZEBMail& mail) override;
    void unpack(ZEBMail& mail) override;

    const ZEBMemoryPoolHandle& handle() const { return m_handle; }

private:
    ZEBMemoryPoolHandle m_handle;
};
