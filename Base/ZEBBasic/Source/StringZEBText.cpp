#include "Base/ZEBBasic/Source/StringZEBText.h"

#include <cstring>

StringZEBText::StringZEBText(bool noNewline) : m_noNewline(noNewline) {}

bool StringZEBText::remove() {
    m_text.clear();
    return true;
}

bool StringZEBText::writeText(const char* text, bool newline) {
    if (text != nullptr) {
        m_text.append(text);
    }
    if (newline && !m_noNewline) {
        m_text.append("\n");
    }
    return true;
}

bool StringZEBText::writeLine(const ZEBString& text, bool newline) {
    return writeText(text.text(), newline);
}

bool StringZEBText::writeChar(int c) {
    m_text.appendChar(static_cast<char>(c));
    return true;
}

bool StringZEBText::readLine(ZEBString& line, bool keepNewline) {
    line.clear();
    const std::int32_t length = m_text.length();
    if (m_position >= length) {
        return false;
    }
    const char* text = m_text.text();
    std::int32_t end = m_position;
    while (end < length && text[end] != '\n') {
        ++end;
    }
    const bool hasNewline = end < length;
    line = m_text.mid(m_position, end - m_position + (hasNewline && keepNewline ? 1 : 0));
    m_position = hasNewline ? end + 1 : end;
    return line.length() > 0;
}

bool StringZEBText::readLine(char* buffer, int size, bool keepNewline) {
    ZEBString line;
    const bool result = readLine(line, keepNewline);
    if (buffer == nullptr || line.length() >= size) {
        return false;
    }
    std::memcpy(buffer, line.text(), static_cast<std::size_t>(line.length()) + 1);
    return result;
}

bool StringZEBText::readChar(int& c) {
    if (m_position >= m_text.length()) {
        return false;
    }
    c = static_cast<signed char>(m_text.text()[m_position++]);
    return true;
}
