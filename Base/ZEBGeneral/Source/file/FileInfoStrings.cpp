#include "Base/ZEBGeneral/Source/file/FileInfoStrings.h"

#include "Base/ZEBBasic/Source/BaseException.h"

namespace zeb::file {

FileInfoStrings::FileInfoStrings()
    : m_paths{{0, "NoD"}, {1, "MD"}, {2, "S1D"}, {3, "S2D"}, {4, "DD"}},
      m_types{{0, "DT"}, {1, "RT"}, {2, "UT"}}, m_formats{{0, "ST"}, {1, "UC"}, {2, "U8"}, {3, "UN"}} {}

namespace {

ZEBString nameOf(const std::vector<FileInfoStrings::Entry>& table, std::int32_t code, const char* error,
                 const char* file, int line) {
    for (const auto& entry : table) {
        if (entry.code == code) {
            return entry.name;
        }
    }
    ::zeb::assert::assertTrue(false, error, file, line);
    return ZEBString();
}

std::int32_t codeOf(const std::vector<FileInfoStrings::Entry>& table, const ZEBString& name,
                    const char* error, const char* file, int line) {
    for (const auto& entry : table) {
        if (entry.name == name) {
            return entry.code;
        }
    }
    ::zeb::assert::assertTrue(false, error, file, line);
    return 0;
}

} // namespace

ZEBString FileInfoStrings::diskPathName(DiskPath path) const {
    return nameOf(m_paths, path, "wrong disk path", __FILE__, __LINE__);
}

DiskPath FileInfoStrings::diskPathFromName(const ZEBString& name) const {
    return static_cast<DiskPath>(codeOf(m_paths, name, "wrong disk path name", __FILE__, __LINE__));
}

ZEBString FileInfoStrings::fileTypeName(ZEBFileType type) const {
    return nameOf(m_types, type, "wrong file type", __FILE__, __LINE__);
}

ZEBFileType FileInfoStrings::fileTypeFromName(const ZEBString& name) const {
    return static_cast<ZEBFileType>(codeOf(m_types, name, "wrong file type name", __FILE__, __LINE__));
}

// The format lookups report with the file-type texts, as the tables always have.
ZEBString FileInfoStrings::fileFormatName(ZEBFileFormat format) const {
    return nameOf(m_formats, format, "wrong file type", __FILE__, __LINE__);
}

ZEBFileFormat FileInfoStrings::fileFormatFromName(const ZEBString& name) const {
    return static_cast<ZEBFileFormat>(codeOf(m_formats, name, "wrong file type name", __FILE__, __LINE__));
}

} // namespace zeb::file
