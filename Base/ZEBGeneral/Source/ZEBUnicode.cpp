#include "Base/ZEBGeneral/Source/ZEBUnicode.h"

#include <cstring>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBGeneral/Source/ZEBFile.h"

bool ZEBUnicode::utf16() const {
    return m_file->info().format() == FF_UC;
}

bool ZEBUnicode::writable() const {
    if (m_file == nullptr || (m_file->mode() != FM_WRITE_TEXT && m_file->mode() != FM_APPEND_TEXT)) {
        ZEB_ASSERT_FAILED();
        return false;
    }
    return true;
}

bool ZEBUnicode::readable() const {
    if (m_file == nullptr || m_file->mode() != FM_READ_TEXT) {
        ZEB_ASSERT_FAILED();
        return false;
    }
    return true;
}

void ZEBUnicode::detectEncoding(ZEBFileInfo& info) {
    m_lookAheadCount = readBytes(reinterpret_cast<char*>(m_lookAhead), 3);
    if (m_lookAheadCount < 0) {
        m_lookAheadCount = 0;
    }
    m_lookAheadPos = m_lookAhead;
    if (m_lookAheadCount >= 2 && m_lookAhead[0] == 0xFF && m_lookAhead[1] == 0xFE) {
        m_lookAheadPos += 2;
        m_lookAheadCount -= 2;
        info.setFormat(FF_UC);
    } else {
        info.setFormat(FF_U8);
        if (m_lookAheadCount == 3 && m_lookAhead[0] == 0xEF && m_lookAhead[1] == 0xBB &&
            m_lookAhead[2] == 0xBF) {
            m_lookAheadCount = 0;
        }
    }
    if (m_file != nullptr && &m_file->info() != &info) {
        m_file->info().setFormat(info.format());
    }
}

void ZEBUnicode::prepareForWriting(ZEBFileInfo& info, bool writeMark) {
    m_lookAheadCount = 0;
    if (m_file == nullptr) {
        ZEB_ASSERT_FAILED();
        return;
    }
    if (info.format() != FF_UC && info.format() != FF_U8) {
        info.setFormat(FF_UC);
    }
    if (&m_file->info() != &info) {
        m_file->info().setFormat(info.format());
    }
    if (writeMark && utf16()) {
        const char mark[2] = {static_cast<char>(0xFF), static_cast<char>(0xFE)};
        writeBytes(mark, 2);
    }
}

bool ZEBUnicode::writeUnicodeChar(unsigned short ch) {
    if (!writable()) {
        return false;
    }
    char bytes[3];
    int n = 0;
    if (utf16()) {
        bytes[n++] = static_cast<char>(ch & 0xFF);
        bytes[n++] = static_cast<char>(ch >> 8);
    } else if (ch < 0x80) {
        bytes[n++] = static_cast<char>(ch);
    } else if (ch < 0x800) {
        bytes[n++] = static_cast<char>(0xC0 | (ch >> 6));
        bytes[n++] = static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        bytes[n++] = static_cast<char>(0xE0 | (ch >> 12));
        bytes[n++] = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        bytes[n++] = static_cast<char>(0x80 | (ch & 0x3F));
    }
    return writeBytes(bytes, n) == n;
}

bool ZEBUnicode::writeUnicodeText(const char16_t* text, bool newline) {
    if (!writable()) {
        return false;
    }
    for (const char16_t* p = text; p != nullptr && *p != 0; ++p) {
        if (!writeUnicodeChar(static_cast<unsigned short>(*p))) {
            return false;
        }
    }
    return !newline || (writeUnicodeChar(13) && writeUnicodeChar(10));
}

bool ZEBUnicode::writeUnicodeText(const ZEBStringUC& text, bool newline) {
    return writeUnicodeText(text.text(), newline);
}

bool ZEBUnicode::writeUnicodeText(const char* text, bool newline) {
    ZEBStringUC wide;
    wide.fromCp1252(ZEBString(text != nullptr ? text : ""));
    return writeUnicodeText(wide.text(), newline);
}

bool ZEBUnicode::readByte(unsigned char& byte) {
    if (m_lookAheadCount > 0) {
        byte = *m_lookAheadPos++;
        --m_lookAheadCount;
        return true;
    }
    char c = 0;
    if (readBytes(&c, 1) != 1) {
        return false;
    }
    byte = static_cast<unsigned char>(c);
    return true;
}

bool ZEBUnicode::readOne(int& ch) {
    if (utf16()) {
        unsigned char low = 0;
        unsigned char high = 0;
        if (!readByte(low) || !readByte(high)) {
            return false;
        }
        ch = low | (high << 8);
        return true;
    }
    while (true) {
        unsigned char lead = 0;
        if (!readByte(lead)) {
            return false;
        }
        int length = 0;
        if ((lead & 0x80) == 0) {
            length = 1;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
        } else if ((lead & 0xFC) == 0xF8) {
            length = 5;
        } else if ((lead & 0xFE) == 0xFC) {
            length = 6;
        }
        if (length == 0) {
            continue;
        }
        unsigned char more[5];
        for (int i = 0; i < length - 1; ++i) {
            if (!readByte(more[i])) {
                return false;
            }
        }
        switch (length) {
        case 1:
            ch = lead;
            return true;
        case 2:
            ch = ((lead & 0x1F) << 6) | (more[0] & 0x3F);
            return true;
        case 3:
            ch = ((lead & 0x0F) << 12) | ((more[0] & 0x3F) << 6) | (more[1] & 0x3F);
            return true;
        default:
            continue; // beyond 16 bits: skipped whole
        }
    }
}

bool ZEBUnicode::readUnicodeChar(int& ch) {
    if (!readable()) {
        return false;
    }
    do {
        if (!readOne(ch)) {
            return false;
        }
    } while (ch == 0xFEFF);
    return true;
}

bool ZEBUnicode::readUnicodeLine(char16_t* buffer, int size, bool keepNewline) {
    if (!readable() || buffer == nullptr) {
        return false;
    }
    const int room = keepNewline ? size - 2 : size - 1;
    if (room <= 0) {
        if (size > 0) {
            buffer[0] = 0;
        }
        return false;
    }
    int n = 0;
    bool newline = false;
    while (n < room) {
        int ch = 0;
        if (!readUnicodeChar(ch)) {
            break;
        }
        if (ch == 10) {
            newline = true;
            break;
        }
        buffer[n++] = static_cast<char16_t>(ch);
    }
    const bool any = n > 0 || newline;
    if (n > 0 && buffer[n - 1] == 13) {
        --n;
    }
    if (any && keepNewline) {
        buffer[n++] = 10;
    }
    buffer[n] = 0;
    return any;
}

bool ZEBUnicode::readUnicodeLine(ZEBStringUC& line, bool keepNewline) {
    line.clear();
    if (!readable()) {
        return false;
    }
    bool any = false;
    while (true) {
        int ch = 0;
        if (!readUnicodeChar(ch)) {
            break;
        }
        any = true;
        if (ch == 10) {
            break;
        }
        line.appendChar(static_cast<char16_t>(ch));
    }
    const std::int32_t length = line.length();
    if (length > 0 && line[length - 1] == 13) {
        line = line.left(length - 1);
    }
    if (any && keepNewline) {
        line.appendChar(10);
    }
    return any;
}

bool ZEBUnicode::readUnicodeLine(ZEBString& line, bool keepNewline) {
    ZEBStringUC wide;
    const bool any = readUnicodeLine(wide, keepNewline);
    wide.toCp1252(line);
    return any;
}

bool ZEBUnicode::readUnicodeLine(char* buffer, int size, bool keepNewline) {
    ZEBString line;
    if (!readUnicodeLine(line, keepNewline) || buffer == nullptr || line.length() >= size) {
        return false;
    }
    std::memcpy(buffer, line.text(), static_cast<std::size_t>(line.length()) + 1);
    return true;
}
