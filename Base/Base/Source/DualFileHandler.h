#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBGeneral/Source/ZEBRamFile.h"

// The program version of a hardware unit as the version records give it: the code version
// text and the code revision text ("-1.0" when no revision is known). The version records
// install their reader at start-up; until then the texts are "" and "-1.0".
using UnitVersionTexts = void (*)(std::int32_t hwUnit, ZEBString& version, ZEBString& revision);
void setUnitVersionTexts(UnitVersionTexts reader);
void unitVersionTexts(std::int32_t hwUnit, ZEBString& version, ZEBString& revision);

// A running text log on the RAM disk kept in two files used in turn, so it never grows past
// its budget and always holds the newest lines: when a line would take the current file
// past half the budget, the other file is emptied, given a fresh header and becomes current.
// The older file is always a complete earlier stretch. One handler belongs to one process;
// it takes no lock.
class DualFileHandler {
public:
    static constexpr std::int32_t kHeaderLines = 5;

    DualFileHandler();
    virtual ~DualFileHandler() = default;
    DualFileHandler(const DualFileHandler&) = delete;
    DualFileHandler& operator=(const DualFileHandler&) = delete;

    // Names the files "<prefix>1.txt" and "<prefix>2.txt" (the first 7 characters of the
    // prefix, upper-cased on the disk), creates missing ones with a header and picks the
    // current one: file 1 unless it is full, then file 2 unless that is full too, in which
    // case file 1 starts afresh. Leaves the file closed.
    void init(const char* prefix, const char* title, std::int32_t totalSize);
    // Opens the current file for appending when it is not open; switches files when it is
    // full already. False (and size 0) when it cannot be opened.
    bool ensureOpen();
    // Writes one text (with a line end unless noLineEnd); returns the text's length. A
    // text that would take the current file past the limit goes to the freshly started
    // other file, whole even when it alone is longer than the limit.
    int write(const char* text, bool noLineEnd = false);
    int write(const ZEBString& text, bool noLineEnd = false) { return write(text.text(), noLineEnd); }
    void close();
    // Both files down to their headers; file 1 current; closed.
    void clear();
    // A file object naming the current file.
    ZEBRamFile currentFile();
    // A file object naming the older file; the handler's file is closed afterwards.
    ZEBRamFile previousFile();
    // Called after every header is written.
    virtual void onHeaderWritten() {}

    std::int32_t headerLineCount() const { return m_headerLineCount; }
    std::int32_t currentSize() const { return m_currentSize; }
    std::int32_t sizeLimit() const { return m_sizeLimit; }
    std::int32_t currentFileNumber() const { return m_currentFile; }
    const ZEBString& fileName(int number) const { return number == 1 ? m_file1Name : m_file2Name; }
    bool isOpen() const { return m_open; }

private:
    void switchFile();
    void writeHeader();

    std::int32_t m_headerLineCount = 0;
    ZEBString m_title;
    std::int32_t m_currentSize = 0;
    std::int32_t m_sizeLimit = 0;
    std::int32_t m_currentFile = 1;
    ZEBString m_file2Name;
    ZEBString m_file1Name;
    ZEBRamFile m_file;
    bool m_open = false;
};
