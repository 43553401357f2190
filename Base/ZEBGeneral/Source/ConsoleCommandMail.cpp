#include "Base/ZEBGeneral/Source/ConsoleCommandMail.h"

#include <string>

#include "Base/ZEBGeneral/Source/ZEBMail.h"

void ConsoleCommandMail::pack(ZEBMail& mail) {
    const char* chars = m_line.text();
    const int room = ZEBMail::kBodySize - mail.getPosition() - 1;
    for (int i = 0; i < room && chars[i] != '\0'; ++i) {
        mail.writeUInt8(static_cast<std::uint8_t>(chars[i]));
    }
    if (room >= 0) {
        mail.writeUInt8(0);
    }
}

void ConsoleCommandMail::unpack(ZEBMail& mail) {
    std::string chars;
    while (mail.getPosition() < ZEBMail::kBodySize) {
        const std::uint8_t c = mail.readUInt8();
        if (c == 0) {
            break;
        }
        chars.push_back(static_cast<char>(c));
    }
    m_line = chars.c_str();
}
