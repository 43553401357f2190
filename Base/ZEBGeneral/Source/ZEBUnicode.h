#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBBasic/Source/ZEBStringUC.h"

class ZEBFile;
class ZEBFileInfo;

// Text encoding of the wide-character files: UTF-16 little-endian (format UC) or UTF-8
// (format U8), told apart by the byte-order mark when reading. Characters are 16-bit
// units; UTF-8 sequences of four or more bytes are skipped on reading.
class ZEBUnicode {
public:
    ZEBUnicode() = default;
    virtual ~ZEBUnicode() = default;

    void bind(ZEBFile* file) { m_file = file; }

    void detectEncoding(ZEBFileInfo& info);
    void prepareForWriting(ZEBFileInfo& info, bool writeMark);

    bool writeUnicodeChar(unsigned short ch);
    bool writeUnicodeText(const char16_t* text, bool newline);
    bool writeUnicodeText(const ZEBStringUC& text, bool newline);
    // 8-bit texts are code page 1252.
    bool writeUnicodeText(const char* text, bool newline);
    bool readUnicodeChar(int& ch);
    bool readUnicodeLine(char16_t* buffer, int size, bool keepNewline);
    bool readUnicodeLine(ZEBStringUC& line, bool keepNewline);
    bool readUnicodeLine(char* buffer, int size, bool keepNewline);
    bool readUnicodeLine(ZEBString& line, bool keepNewline);

protected:
    // The file's bytes, supplied by the file class.
    virtual int readBytes(char* buffer, int length) = 0;
    virtual int writeBytes(const char* data, int length) = 0;

private:
    bool readByte(unsigned char& byte);
    bool readOne(int& ch);
    bool writable() const;
    bool readable() const;
    bool utf16() const;

    ZEBFile* m_file = nullptr;
    unsigned char m_lookAhead[3] = {};
    std::int32_t m_lookAheadCount = 0;
    unsigned char* m_lookAheadPos = m_lookAhead;
};
