#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBGeneral/Source/Message.h"

// A mail carrying one text. Body: the characters, zero-terminated (cut to fit the body).
class StringMail : public Message {
public:
    static constexpr std::int32_t kMessageId = -2;
    StringMail() : Message(kMessageId) {}
    explicit StringMail(const char* text) : Message(kMessageId), text(text) {}

    void pack(ZEBMail& mail) override;
    void unpack(ZEBMail& mail) override;
    // "\t<text>".
    void describe(ZEBString& out) override;

    ZEBString text;
};
