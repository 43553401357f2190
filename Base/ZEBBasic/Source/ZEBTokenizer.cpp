#include "Base/ZEBBasic/Source/ZEBTokenizer.h"

ZEBTokenizer::ZEBTokenizer() = default;

ZEBTokenizer::ZEBTokenizer(const char* separators, char comment)
    : m_comment(comment), m_separators(separators) {}

ZEBTokenizer::ZEBTokenizer(const char* text, const char* separators, char comment)
    : ZEBString(text), m_comment(comment), m_separators(separators) {}

ZEBTokenizer::ZEBTokenizer(const ZEBString& text) : ZEBString(text) {}

void ZEBTokenizer::setSeparators(const char* separators) {
    m_separators = separators;
}

bool ZEBTokenizer::isSeparator(char c) const {
    for (const char* p = m_separators.text(); *p != '\0'; ++p) {
        if (*p == c) {
            return true;
        }
    }
    return false;
}

bool ZEBTokenizer::isCommentLine() const {
    return m_comment != 0 && m_length > 0 && m_buffer[0] == m_comment;
}

bool ZEBTokenizer::next(ZEBString& token) {
    if (m_buffer == nullptr || (m_position == 0 && isCommentLine())) {
        return false;
    }
    std::int32_t i = m_position < 0 ? 0 : m_position;
    while (i < m_length && isSeparator(m_buffer[i])) {
        ++i;
    }
    if (i >= m_length) {
        m_position = m_length;
        return false;
    }
    std::int32_t end = i;
    while (end < m_length && !isSeparator(m_buffer[end])) {
        ++end;
    }
    token = mid(i, end - i);
    m_position = end;
    return true;
}

bool ZEBTokenizer::first(ZEBString& token) {
    reset();
    return next(token);
}

ZEBString ZEBTokenizer::rest() const {
    if (m_buffer == nullptr || m_position >= m_length) {
        return ZEBString("");
    }
    return mid(m_position < 0 ? 0 : m_position);
}

int ZEBTokenizer::countTokens() const {
    if (m_buffer == nullptr || isCommentLine()) {
        return 0;
    }
    int count = 0;
    std::int32_t i = 0;
    while (i < m_length) {
        while (i < m_length && isSeparator(m_buffer[i])) {
            ++i;
        }
        if (i >= m_length) {
            break;
        }
        ++count;
        while (i < m_length && !isSeparator(m_buffer[i])) {
            ++i;
        }
    }
    return count;
}
