#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBGeneral/Source/Message.h"

// One console command line for a node's aid process. Body: the characters, zero-terminated
// (cut to fit the body).
class ConsoleCommandMail : public Message {
public:
    static constexpr std::int32_t kMessageId = -140;

    ConsoleCommandMail() : Message(kMessageId) {}
    explicit ConsoleCommandMail(const char* line) : Message(kMessageId), m_line(line) {}

    void pack(ZEBMail& mail) override;
    void unpack(ZEBMail& mail) override;

    const ZEBString& text() const { return m_line; }

private:
    ZEBString m_line;
};
