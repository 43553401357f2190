#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/ZEBObject.h"
#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBBasic/Source/ZEBStringUC.h"
#include "Base/ZEBBasic/Source/time/CalendarTime.h"
#include "Base/ZEBGeneral/Source/file/FileInfoStrings.h"

class ZEBMail;

namespace zeb::hw {
class IOsShell;
}

// Names a file in the system's own terms: medium, disk, encoding and the name relative to
// the disk's root folder (backslash-separated).
class ZEBFileInfo : public ZEBObject {
public:
    ZEBFileInfo(zeb::hw::IOsShell* osShell = nullptr, zeb::file::IFileInfoStringsProvider* strings = nullptr);
    ZEBFileInfo(ZEBFileType type, DiskPath path, const ZEBString& name, ZEBFileFormat format, bool upperCase,
                zeb::hw::IOsShell* osShell = nullptr, zeb::file::IFileInfoStringsProvider* strings = nullptr);
    ZEBFileInfo(ZEBFileType type, DiskPath path, const ZEBStringUC& name, ZEBFileFormat format,
                bool upperCase, zeb::hw::IOsShell* osShell = nullptr,
                zeb::file::IFileInfoStringsProvider* strings = nullptr);
    ZEBFileInfo(const ZEBFileInfo& other) = default;
    ZEBFileInfo& operator=(const ZEBFileInfo& other) = default;
    ~ZEBFileInfo() override = default;
    void assign(const ZEBFileInfo& other) { *this = other; }

    int pack(unsigned char* buffer, int size, bool write) override;
    // toText: "type/path/format/name" with the name's backslashes turned into "/". Reading
    // throws AssertTrueFailure for an unknown or missing part; every part after the third
    // makes up the name (folders joined by backslashes).
    virtual void textForm(ZEBString& text, bool toText);

    // Mail image: type, path, format (4 bytes each), then the name zero-terminated.
    void toMail(ZEBMail& mail) const;
    void fromMail(ZEBMail& mail);

    void setName(const ZEBString& name, bool upperCase);
    void setName(const ZEBStringUC& name, bool upperCase);
    void wideName(ZEBStringUC& out) const;
    const ZEBString& name() const { return m_name; }
    ZEBFileType medium() const { return m_type; }
    DiskPath diskPath() const { return m_path; }
    ZEBFileFormat format() const { return m_format; }
    void setFormat(ZEBFileFormat format) { m_format = format; }
    void setMedium(ZEBFileType type) { m_type = type; }
    void setDiskPath(DiskPath path) { m_path = path; }
    bool isDisk() const { return m_type == FT_DISK; }
    zeb::hw::IOsShell* osShell() const { return m_osShell; }

    // The root folder of the disk.
    ZEBString diskFolder() const;
    // Root folder plus name. A name that would leave the disk's folder (a ".." part, a
    // leading separator, a drive letter) is refused: an assertion naming it, an empty out
    // and false.
    bool fullPath(ZEBString& out, bool trimBackslash) const;
    bool baseName(ZEBString& out) const;
    bool stem(ZEBString& out, bool lastDot) const;
    bool extension(ZEBString& out) const;
    bool extension(ZEBStringUC& out) const;
    void setExtension(const ZEBString& ext);
    bool directory(ZEBString& out) const;

private:
    zeb::file::FileInfoStrings* strings() const;

    ZEBString m_spare;
    ZEBStringUC m_wideName;
    ZEBFileFormat m_format = FF_ST;
    ZEBString m_name;
    DiskPath m_path = DP_NONE;
    ZEBFileType m_type = FT_DISK;
    zeb::hw::IOsShell* m_osShell;
    zeb::file::IFileInfoStringsProvider* m_strings;
};

// One entry of a directory listing.
class ZEBFileData : public ZEBObject {
public:
    static constexpr std::uint16_t kReadOnly = 1;
    static constexpr std::uint16_t kHidden = 2;
    static constexpr std::uint16_t kSystem = 4;
    static constexpr std::uint16_t kDirectory = 16;
    static constexpr std::uint16_t kArchive = 32;

    ZEBFileData() = default;
    int pack(unsigned char* buffer, int size, bool write) override;
    // 'r', 'h', 's', 'd', 'a' for the flags set, in this order.
    const char* attributeText();

    std::int32_t m_writable = 0;
    std::uint16_t m_attributes = 0;
    ZEBString m_name;
    std::int32_t m_size = 0;
    CalendarTime m_lastWrite{};

private:
    char m_attributeText[6] = {};
};
