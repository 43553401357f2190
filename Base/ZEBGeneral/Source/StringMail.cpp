#include "Base/ZEBGeneral/Source/StringMail.h"

#include <string>

#include "Base/ZEBGeneral/Source/ZEBMail.h"

void StringMail::pack(ZEBMail& mail) {
    const char* chars = text.text();
    const int room = ZEBMail::kBodySize - mail.getPosition() - 1;
    for (int i = 0; i < room && chars[i] != '\0'; ++i) {
        mail.writeUInt8(static_cast<std::uint8_t>(chars[i]));
    }
    if (room >= 0) {
        mail.writeUInt8(0);
    }
}

void StringMail::unpack(ZEBMail& mail) {
    std::string chars;
    while (mail.getPosition() < ZEBMail::kBodySize) {
        const std::uint8_t c = mail.readUInt8();
        if (c == 0) {
            break;
        }
        chars.push_back(static_cast<char>(c));
    }
    text = chars.c_str();
}

void StringMail::describe(ZEBString& out) {
    out.format("\t%s", text.text());
}
