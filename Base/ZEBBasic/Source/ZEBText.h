#pragma once

class ZEBString;
class ZEBStringUC;

// The framework's abstract byte and line stream. Files, RAM files, the console and
// in-memory texts implement it; objects write themselves to it and read themselves from it.
// Wide texts are 16-bit units (UTF-16).
class ZEBText {
public:
    virtual ~ZEBText() = default;

    // Byte operations; the base versions raise an assertion and return 0.
    virtual int writeRaw(const char* data, int length);
    virtual int readRaw(char* buffer, int length);
    // Called by writers after a complete document.
    virtual void flush();
    virtual int writeBlock(const void* data, int size, int count);
    // Items read; 0 at the end.
    virtual int readBlock(void* data, int size, int count);

    virtual bool remove() = 0;

    // Wide line operations; the base versions raise an assertion and return false.
    virtual bool readLine(ZEBStringUC& line, bool keepNewline);
    virtual bool readLine(char16_t* buffer, int size, bool keepNewline);
    virtual bool readLine(ZEBString& line, bool keepNewline) = 0;
    virtual bool readLine(char* buffer, int size, bool keepNewline) = 0;
    // False at the end.
    virtual bool readChar(int& c) = 0;
    virtual bool writeLine(const ZEBStringUC& text, bool newline);
    virtual bool writeText(const char16_t* text, bool newline);
    virtual bool writeLine(const ZEBString& text, bool newline) = 0;
    virtual bool writeText(const char* text, bool newline) = 0;
    virtual bool writeChar(int c) = 0;

    // Settings kept by files; no effect in the base.
    virtual void setReadYieldInterval(int interval);
    virtual void setTag(int tag);
    virtual void setWriteYieldInterval(int interval);

    // The base versions throw NotSupportedOperationException.
    virtual bool open(int mode);
    // Closes and returns an error code, 0 when none.
    virtual int close(int& error);
    virtual void close();
};

// A text that is only written to (a printer, a recorder): it cannot be read or removed.
class WriteOnlyText : public ZEBText {
public:
    using ZEBText::readLine;
    bool remove() override { return false; }
    bool readLine(ZEBString&, bool) override { return false; }
    bool readLine(char*, int, bool) override { return false; }
    bool readChar(int&) override { return false; }
};
