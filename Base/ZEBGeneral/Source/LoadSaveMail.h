#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/ProcessIdent.h"
#include "Base/ZEBGeneral/Source/Message.h"
#include "Base/ZEBGeneral/Source/ZEBFileInfo.h"

// The request that asks a process to load or save data from or to a described file. The
// processes that exchange it define the operation and kind codes.
class LoadSaveMail : public Message {
public:
    static constexpr std::int32_t kMessageId = -12;

    struct Requester {
        ProcessIdent process{-2};
        std::int32_t first = -1;
        std::int32_t second = 0;
    };

    LoadSaveMail();

    void pack(ZEBMail& mail) override;
    void unpack(ZEBMail& mail) override;

    void setRequest(std::int32_t operation, std::int32_t status, const ZEBFileInfo& second,
                    std::int32_t kind);
    void setRequest(std::int32_t operation, std::int32_t status, const Requester& requester,
                    const ZEBFileInfo& first);
    std::int32_t status() const { return m_status; }
    std::int32_t operation() const { return m_operation; }
    std::int32_t kind() const { return m_kind; }
    const Requester& requester() const { return m_requester; }
    const ZEBFileInfo& first() const { return m_first; }
    const ZEBFileInfo& second() const { return m_second; }

private:
    ZEBFileInfo m_first;
    std::int32_t m_kind = 0;
    Requester m_requester;
    ZEBFileInfo m_second;
    std::int32_t m_status = 0;
    std::int32_t m_operation = 0;
};
