#include "Base/ZEBGeneral/Source/file/FileIdentity.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "Base/Hw/Posix/file_shell_posix.h"
#include "Base/ZEBGeneral/Source/RamDisk.h"
#include "Base/ZEBGeneral/Source/ZEBFileInfo.h"
#include "Base/ZEBGeneral/Source/ZEBRamFile.h"

bool isSameFile(const ZEBFileInfo& a, const ZEBFileInfo& b) {
    if (a.medium() != b.medium()) {
        return false;
    }
    if (a.medium() == FT_RAM) {
        // The RAM disk's own spelling of each name.
        const ZEBRamFile first(a.name().text());
        const ZEBRamFile second(b.name().text());
        return first.name() == second.name() && RamDisk::instance().exists(first.name().text());
    }
    if (a.medium() != FT_DISK) {
        return false;
    }
    ZEBString first;
    ZEBString second;
    // A name that leaves its disk names no file of the node.
    if (!a.fullPath(first, true) || !b.fullPath(second, true)) {
        return false;
    }
    std::error_code error;
    return std::filesystem::equivalent(fshNativePath(first.text()), fshNativePath(second.text()), error);
}

bool isInsideFolder(const ZEBFileInfo& folder, const ZEBFileInfo& path) {
    if (folder.medium() != FT_DISK || path.medium() != FT_DISK) {
        return false;
    }
    ZEBString first;
    ZEBString second;
    if (!folder.fullPath(first, true) || !path.fullPath(second, true)) {
        return false;
    }
    std::error_code error;
    const std::filesystem::path outer = std::filesystem::weakly_canonical(fshNativePath(first.text()), error);
    if (error) {
        return false;
    }
    const std::filesystem::path inner =
        std::filesystem::weakly_canonical(fshNativePath(second.text()), error);
    if (error) {
        return false;
    }
    auto o = outer.begin();
    auto i = inner.begin();
    for (; o != outer.end(); ++o, ++i) {
        if (i == inner.end() || *o != *i) {
            return false;
        }
    }
    return true;
}
