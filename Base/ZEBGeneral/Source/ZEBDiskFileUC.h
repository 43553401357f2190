#pragma once

#include "Base/ZEBGeneral/Source/ZEBDiskFile.h"
#include "Base/ZEBGeneral/Source/ZEBRamFile.h"
#include "Base/ZEBGeneral/Source/ZEBUnicode.h"

// A file class whose text goes through the UTF-16 / UTF-8 encoding; the deriving class
// binds itself and supplies the raw bytes.
template <class FileBase> class ZEBUnicodeFile : public FileBase, public ZEBUnicode {
public:
    using FileBase::FileBase;

    bool readLine(ZEBStringUC& line, bool keepNewline) override { return readUnicodeLine(line, keepNewline); }
    bool readLine(char16_t* buffer, int size, bool keepNewline) override {
        return readUnicodeLine(buffer, size, keepNewline);
    }
    bool readLine(ZEBString& line, bool keepNewline) override { return readUnicodeLine(line, keepNewline); }
    bool readLine(char* buffer, int size, bool keepNewline) override {
        return readUnicodeLine(buffer, size, keepNewline);
    }
    bool readChar(int& c) override { return readUnicodeChar(c); }
    bool writeLine(const ZEBStringUC& text, bool newline) override { return writeUnicodeText(text, newline); }
    bool writeText(const char16_t* text, bool newline) override { return writeUnicodeText(text, newline); }
    bool writeLine(const ZEBString& text, bool newline) override {
        return writeUnicodeText(text.text(), newline);
    }
    bool writeText(const char* text, bool newline) override { return writeUnicodeText(text, newline); }
    bool writeChar(int c) override { return writeUnicodeChar(static_cast<unsigned short>(c)); }
};

// Disk file whose text goes through the UTF-16 / UTF-8 encoding.
class ZEBDiskFileUC : public ZEBUnicodeFile<ZEBDiskFile> {
public:
    ZEBDiskFileUC(const ZEBFileInfo& info, std::shared_ptr<IDisk> disk = nullptr);

    bool open(int mode) override;

protected:
    int readBytes(char* buffer, int length) override {
        return static_cast<int>(bufferedRead(buffer, length));
    }
    int writeBytes(const char* data, int length) override {
        return static_cast<int>(bufferedWrite(data, length));
    }
};

// RAM-disk file whose text goes through the UTF-16 / UTF-8 encoding.
class ZEBRamFileUC : public ZEBUnicodeFile<ZEBRamFile> {
public:
    ZEBRamFileUC(const char* name, ZEBFileFormat format = FF_UC);

    bool open(int mode) override;

protected:
    int readBytes(char* buffer, int length) override { return readRaw(buffer, length); }
    int writeBytes(const char* data, int length) override { return writeRaw(data, length); }
};
