#include "Base/Hw/Posix/StdioFile.h"

#include <cstring>

namespace zeb::hw {

namespace {
// The C library on POSIX has no text translation; "t" is dropped and CR LF is produced by
// this class itself.
const char* const kModes[9] = {nullptr, "r", "w", "r+", "a", "rb", "wb", "r+b", "ab"};
} // namespace

StdioFile::StdioFile(const char* path) : m_path(path != nullptr ? path : "") {}

StdioFile::~StdioFile() {
    close();
}

bool StdioFile::open(int mode) {
    if (m_file != nullptr || mode < 1 || mode > 8) {
        return false;
    }
    m_file = std::fopen(m_path.c_str(), kModes[mode]);
    if (m_file == nullptr) {
        return false;
    }
    m_mode = mode;
    return true;
}

void StdioFile::close() {
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    m_mode = 0;
}

bool StdioFile::putChar(int ch) {
    if (m_file == nullptr) {
        return false;
    }
    if (ch == '\n' && textMode() && std::fputc('\r', m_file) == EOF) {
        return false;
    }
    return std::fputc(ch, m_file) != EOF;
}

bool StdioFile::print(const char* text, bool newline) {
    if (m_file == nullptr || text == nullptr) {
        return false;
    }
    for (const char* p = text; *p != '\0'; ++p) {
        if (!putChar(static_cast<unsigned char>(*p))) {
            return false;
        }
    }
    return !newline || putChar('\n');
}

bool StdioFile::getChar(int& ch) {
    if (m_file == nullptr) {
        return false;
    }
    int c = std::fgetc(m_file);
    if (c == '\r' && textMode()) {
        const int next = std::fgetc(m_file);
        if (next == '\n') {
            c = next;
        } else if (next != EOF) {
            std::ungetc(next, m_file);
        }
    }
    if (c == EOF) {
        return false;
    }
    ch = c;
    return true;
}

bool StdioFile::getLine(char* buffer, int size, bool keepNewline) {
    if (m_file == nullptr || buffer == nullptr || size < 2) {
        return false;
    }
    if (std::fgets(buffer, size, m_file) == nullptr) {
        return false;
    }
    std::size_t length = std::strlen(buffer);
    if (textMode() && length >= 2 && buffer[length - 1] == '\n' && buffer[length - 2] == '\r') {
        buffer[length - 2] = '\n';
        buffer[--length] = '\0';
    }
    if (!keepNewline && length > 0 && buffer[length - 1] == '\n') {
        buffer[--length] = '\0';
    }
    return true;
}

} // namespace zeb::hw
