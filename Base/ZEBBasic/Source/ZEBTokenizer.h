#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/ZEBString.h"

// Splits its own text at separator characters. A text that begins with the comment
// character is a comment line and has no tokens.
class ZEBTokenizer : public ZEBString {
public:
    ZEBTokenizer();
    ZEBTokenizer(const char* separators, char comment);
    ZEBTokenizer(const char* text, const char* separators, char comment);
    explicit ZEBTokenizer(const ZEBString& text);
    ZEBTokenizer(const ZEBTokenizer& other) = default;
    ZEBTokenizer& operator=(const ZEBTokenizer& other) = default;
    ZEBTokenizer& operator=(const char* text) {
        ZEBString::operator=(text);
        return *this;
    }
    ~ZEBTokenizer() override = default;

    bool next(ZEBString& token);
    bool first(ZEBString& token);
    void reset() { m_position = 0; }
    // The remaining text from the current position.
    ZEBString rest() const;
    int countTokens() const;
    void setSeparators(const char* separators);
    void setComment(char comment) { m_comment = comment; }
    std::int32_t position() const { return m_position; }

private:
    bool isSeparator(char c) const;
    bool isCommentLine() const;

    std::int32_t m_position = 0;
    char m_comment = 0;
    ZEBString m_separators{" \t"};
};
