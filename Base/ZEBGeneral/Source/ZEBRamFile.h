#pragma once

#include "Base/ZEBGeneral/Source/ZEBFile.h"

// A file on the process's RAM disk. Its name is kept upper case and always holds a dot.
class ZEBRamFile : public ZEBFile {
public:
    explicit ZEBRamFile(const char* name);
    ~ZEBRamFile() override;

    // Only while closed.
    void setName(const char* name);
    const ZEBString& name() const { return m_info.name(); }

    bool open(int mode) override;
    void close() override;
    int close(int& error) override;
    bool remove() override;
    bool readLine(ZEBString& line, bool keepNewline) override;
    bool readLine(char* buffer, int size, bool keepNewline) override;
    bool readChar(int& c) override;
    bool writeLine(const ZEBString& text, bool newline) override;
    bool writeText(const char* text, bool newline) override;
    bool writeChar(int c) override;
    int writeBlock(const void* data, int size, int count) override;
    int readBlock(void* data, int size, int count) override;
    int writeRaw(const char* data, int length) override;
    int readRaw(char* buffer, int length) override;
    int size() override;
    bool getFileTime(CalendarTime& created, CalendarTime& accessed, CalendarTime& written) override;
    bool setFileTime(const CalendarTime& created, const CalendarTime& accessed,
                     const CalendarTime& written) override;

protected:
    bool requireMode(std::initializer_list<int> modes) const;
    int m_handle = -1;
};
