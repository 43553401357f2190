#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/ZEBText.h"
#include "Base/ZEBBasic/Source/time/CalendarTime.h"
#include "Base/ZEBGeneral/Source/ZEBFileInfo.h"

struct FileCheck {
    std::uint32_t checksum = 0;
    std::int32_t size = 0;
};

// Open modes, the same numbers down to the file shell.
enum ZEBFileMode : std::int32_t {
    FM_CLOSED = 0,
    FM_READ_TEXT = 1,
    FM_WRITE_TEXT = 2,
    FM_READ_WRITE_TEXT = 3,
    FM_APPEND_TEXT = 4,
    FM_READ_BINARY = 5,
    FM_WRITE_BINARY = 6,
    FM_READ_WRITE_BINARY = 7,
    FM_APPEND_BINARY = 8,
};

// A named file described by a ZEBFileInfo.
class ZEBFile : public ZEBText {
public:
    explicit ZEBFile(const ZEBFileInfo& info);
    ~ZEBFile() override = default;

    virtual void check(FileCheck& out);
    virtual int size();
    virtual void destroy() {}
    // CRC-32 (IEEE) of the whole file; 0 when it cannot be opened.
    virtual std::uint32_t checksum();
    virtual bool getFileTime(CalendarTime& created, CalendarTime& accessed, CalendarTime& written);
    virtual bool setFileTime(const CalendarTime& created, const CalendarTime& accessed,
                             const CalendarTime& written);
    virtual bool isArchivable() { return false; }
    virtual bool archive() { return false; }
    virtual bool restoreFromArchive() { return false; }

    const ZEBFileInfo& info() const { return m_info; }
    ZEBFileInfo& info() { return m_info; }
    void setInfo(const ZEBFileInfo& info) { m_info = info; }
    std::int32_t mode() const { return m_mode; }
    bool isOpen() const { return m_mode != FM_CLOSED; }
    void setTag(int tag) override { m_tag = tag; }

protected:
    ZEBFileInfo m_info;
    std::int32_t m_mode = FM_CLOSED;
    std::int32_t m_tag = 0;
    std::int32_t m_spare = 0;
};
