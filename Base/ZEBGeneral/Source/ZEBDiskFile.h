#pragma once

#include <memory>
#include <string>

#include "Base/Hw/Posix/file_shell_posix.h"
#include "Base/ZEBBasic/Source/ZEBTextBuffer.h"
#include "Base/ZEBGeneral/Source/IDisk.h"
#include "Base/ZEBGeneral/Source/ZEBFile.h"

// A file on one of the node's disks, read and written through a 4096-byte staging buffer.
// Text lines are written with CR LF; reading accepts LF and CR LF.
class ZEBDiskFile : public ZEBFile {
public:
    static constexpr long kStagingSize = 4096;
    static constexpr const char* kArchiveSuffix = ".gz";

    // A null disk handler makes one over the process-wide shells.
    ZEBDiskFile(const ZEBFileInfo& info, std::shared_ptr<IDisk> disk = nullptr);
    ~ZEBDiskFile() override;

    bool open(int mode) override;
    void close() override;
    int close(int& error) override;

    // The file itself, unbuffered (the staging buffer's side).
    int writeRaw(const char* data, int length) override;
    int readRaw(char* buffer, int length) override;

    int writeBlock(const void* data, int size, int count) override;
    int readBlock(void* data, int size, int count) override;
    bool remove() override;
    bool readLine(ZEBString& line, bool keepNewline) override;
    bool readLine(char* buffer, int size, bool keepNewline) override;
    bool readChar(int& c) override;
    bool writeLine(const ZEBString& text, bool newline) override;
    bool writeText(const char* text, bool newline) override;
    bool writeChar(int c) override;
    void setReadYieldInterval(int interval) override { m_readYield = interval; }
    void setWriteYieldInterval(int interval) override { m_writeYield = interval; }

    int size() override;
    bool getFileTime(CalendarTime& created, CalendarTime& accessed, CalendarTime& written) override;
    bool setFileTime(const CalendarTime& created, const CalendarTime& accessed,
                     const CalendarTime& written) override;
    bool isArchivable() override { return true; }
    bool archive() override;
    bool restoreFromArchive() override;

    // Process-wide intervals that new disk files take over; a positive write interval makes
    // the writing thread sleep 1 ms after every n-th line.
    static void setDefaultYieldIntervals(int readInterval, int writeInterval);

    // The descriptor of the ".gz" twin.
    ZEBFileInfo archiveInfo() const;

protected:
    long bufferedWrite(const void* data, long length);
    long bufferedRead(void* data, long length);
    // Opens for a single query when closed; true when it did.
    bool openForQuery(bool& openedHere);

    FSH_HANDLE m_handle = nullptr;
    ZEBTextBuffer m_buffer;
    std::string m_pending;
    std::shared_ptr<IDisk> m_disk;
    int m_readYield = 0;
    int m_writeYield = 0;
    int m_linesWritten = 0;
};

// A disk file that opens itself for every write: the first write of the object empties
// the file, later ones append.
class ZEBLogDiskFile : public ZEBDiskFile {
public:
    explicit ZEBLogDiskFile(const ZEBFileInfo& info) : ZEBDiskFile(info, std::make_shared<IDisk>()) {}
    bool writeLine(const ZEBString& text, bool newline) override;
    bool writeText(const char* text, bool newline) override;

private:
    bool m_firstWrite = true;
};
