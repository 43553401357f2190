#pragma once

#include <cstdint>
#include <vector>

#include "Base/ZEBBasic/Source/ZEBString.h"

// Storage medium, disk and text encoding of a file descriptor.
enum ZEBFileType : std::int32_t { FT_DISK = 0, FT_RAM = 1, FT_UNKNOWN = 2 };
enum DiskPath : std::int32_t { DP_NONE = 0, DP_MAIN = 1, DP_SLOT1 = 2, DP_SLOT2 = 3, DP_DATA = 4 };
enum ZEBFileFormat : std::int32_t { FF_ST = 0, FF_UC = 1, FF_U8 = 2, FF_UN = 3 };

namespace zeb::file {

// Short names of the descriptor codes, both ways. A failed lookup throws AssertTrueFailure.
class FileInfoStrings {
public:
    FileInfoStrings();
    virtual ~FileInfoStrings() = default;

    virtual ZEBString diskPathName(DiskPath path) const;
    virtual DiskPath diskPathFromName(const ZEBString& name) const;
    virtual ZEBString fileTypeName(ZEBFileType type) const;
    virtual ZEBFileType fileTypeFromName(const ZEBString& name) const;
    virtual ZEBString fileFormatName(ZEBFileFormat format) const;
    virtual ZEBFileFormat fileFormatFromName(const ZEBString& name) const;

    struct Entry {
        std::int32_t code;
        ZEBString name;
    };

protected:
    // Entries in the order they were added.
    std::vector<Entry> m_paths;
    std::vector<Entry> m_types;
    std::vector<Entry> m_formats;
};

// The system's own names.
class DefaultFileInfoStrings : public FileInfoStrings {
public:
    ~DefaultFileInfoStrings() override = default;
};

class IFileInfoStringsProvider {
public:
    virtual ~IFileInfoStringsProvider() = default;
    virtual FileInfoStrings* strings() = 0;
    virtual void setStrings(FileInfoStrings* strings) = 0;
};

} // namespace zeb::file
