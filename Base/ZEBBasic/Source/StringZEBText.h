#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBBasic/Source/ZEBText.h"

// A text stream over a string in memory; line ends are a single "\n".
class StringZEBText : public ZEBText {
public:
    explicit StringZEBText(bool noNewline);

    bool remove() override;
    bool readLine(ZEBString& line, bool keepNewline) override;
    bool readLine(char* buffer, int size, bool keepNewline) override;
    bool readChar(int& c) override;
    bool writeLine(const ZEBString& text, bool newline) override;
    bool writeText(const char* text, bool newline) override;
    bool writeChar(int c) override;
    bool open(int) override { return true; }
    int close(int& error) override {
        error = 0;
        return 0;
    }
    void close() override {}

    const ZEBString& text() const { return m_text; }
    void setText(const char* text) {
        m_text = text;
        m_position = 0;
    }

private:
    bool m_noNewline;
    ZEBString m_text;
    std::int32_t m_position = 0;
};
