#include "Base/ZEBGeneral/Source/file/FileIdentity.h"
#include "Base/ZEBGeneral/Source/IDisk.h"

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "Base/Hw/Posix/OsShell.h"
#include "Base/Hw/Posix/file_shell_posix.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/ZEBText.h"
#include "Base/ZEBGeneral/Source/FileShell.h"
#include "Base/ZEBGeneral/Source/OsShell.h"
#include "Base/ZEBGeneral/Source/RamDisk.h"
#include "Base/ZEBGeneral/Source/ZEBFileFactory.h"

namespace {
constexpr std::uint16_t kListMask = 53; // read-only, system, directory, archive
}

template <class Visit> bool IDisk::forEachEntry(const ZEBFileInfo& folder, Visit visit) {
    ZEBString path;
    if (!folder.fullPath(path, true)) {
        return false;
    }
    ZEBList<ZEBFileData> entries;
    const std::string all = std::string(path.text()) + "\\*.*";
    if (!m_fileShell->listFileData(entries, all.c_str(), 0x37)) {
        return true;
    }
    for (const auto& entry : entries) {
        if (entry.m_name == "." || entry.m_name == "..") {
            continue;
        }
        if (!visit(entry)) {
            return false;
        }
    }
    return true;
}

IDisk::IDisk(zeb::hw::IFileShell* fileShell, zeb::hw::IOsShell* osShell)
    : m_fileShell(fileShell != nullptr ? fileShell : &zeb::hw::FileShell::instance()), m_osShell(osShell) {
    RamDisk::instance();
}

bool IDisk::checkType(const ZEBFileInfo& info, bool ramAllowed) {
    const ZEBFileType type = info.medium();
    if (type == FT_DISK || (type == FT_RAM && ramAllowed)) {
        return true;
    }
    ZEB_ASSERT_VALUE(type);
    return false;
}

bool IDisk::diskAvailable(DiskPath path) {
    switch (path) {
    case DP_MAIN:
        return true;
    case DP_SLOT1:
    case DP_SLOT2:
        return m_osShell != nullptr ? m_osShell->cardPresent(path == DP_SLOT1 ? 0 : 1) : true;
    case DP_DATA:
        return m_osShell != nullptr ? m_osShell->dataDiskPresent() : oshDataDiskPresent();
    default:
        ZEB_ASSERT_VALUE(path);
        return false;
    }
}

bool IDisk::isDiskAvailable(const ZEBFileInfo& info) {
    if (info.medium() == FT_RAM) {
        return true;
    }
    return diskAvailable(info.diskPath());
}

namespace {
std::atomic<bool> s_transferFlag{false};
} // namespace

void IDisk::setTransferFlag(bool on) {
    s_transferFlag.store(on);
}

bool IDisk::transferFlag() {
    return s_transferFlag.load();
}

bool IDisk::writeProtection() {
    return fshSwitch();
}

void IDisk::setWriteProtection(bool on) {
    fshSetSwitch(on);
}

bool IDisk::checkWritable(DiskPath path) {
    if (isDiskWritable(path)) {
        return true;
    }
    ZEB_ASSERT_FAILED();
    return false;
}

bool IDisk::isDiskWritable(DiskPath path) {
    switch (path) {
    case DP_MAIN:
        return !writeProtection();
    case DP_SLOT1:
    case DP_SLOT2:
        return true;
    case DP_DATA:
        return m_osShell != nullptr ? m_osShell->dataDiskPresent() : oshDataDiskPresent();
    default:
        return false;
    }
}

bool IDisk::createDirectory(const ZEBFileInfo& info, bool withParents) {
    if (info.medium() == FT_RAM) {
        ZEB_ASSERT_FORMAT("%s", info.name().text());
        return false;
    }
    if (!checkType(info, false)) {
        return false;
    }
    if (!checkWritable(info.diskPath())) {
        return false;
    }
    ZEBString path;
    if (!info.fullPath(path, true)) {
        return false;
    }
    if (m_fileShell->isDirectory(path.text())) {
        return true;
    }
    ZEBString parent;
    if (withParents && info.directory(parent)) {
        ZEBFileInfo parentInfo(info);
        parentInfo.setName(parent, true);
        if (!createDirectory(parentInfo, true)) {
            ZEB_ASSERT_FORMAT("%s", info.name().text());
            return false;
        }
    }
    return m_fileShell->makeDirectory(path.text());
}

bool IDisk::isDirectory(const ZEBFileInfo& info) {
    ZEBString path;
    return checkType(info, false) && info.fullPath(path, true) && m_fileShell->isDirectory(path.text());
}

bool IDisk::exists(const ZEBFileInfo& info) {
    if (info.medium() == FT_RAM) {
        return RamDisk::instance().exists(info.name().text());
    }
    ZEBString path;
    return checkType(info, false) && info.fullPath(path, false) && m_fileShell->exists(path.text());
}

bool IDisk::remove(const ZEBFileInfo& info) {
    if (info.medium() == FT_RAM) {
        return RamDisk::instance().remove(info.name().text());
    }
    if (!checkType(info, false)) {
        return false;
    }
    if (!checkWritable(info.diskPath())) {
        return false;
    }
    ZEBString path;
    return info.fullPath(path, false) && m_fileShell->deleteFile(path.text());
}

bool IDisk::isReadOnly(const ZEBFileInfo& info) {
    ZEBString path;
    return checkType(info, false) && info.fullPath(path, false) &&
           (m_fileShell->getAttributes(path.text()) & FSH_ATTR_READONLY) != 0;
}

bool IDisk::setReadOnly(const ZEBFileInfo& info, bool readOnly) {
    ZEBString path;
    if (!checkType(info, false) || !info.fullPath(path, false)) {
        return false;
    }
    std::uint16_t attributes = m_fileShell->getAttributes(path.text());
    attributes = readOnly ? (attributes | FSH_ATTR_READONLY) : (attributes & ~FSH_ATTR_READONLY);
    return m_fileShell->setAttributes(path.text(), attributes);
}

bool IDisk::rename(const ZEBFileInfo& from, const ZEBFileInfo& to) {
    if (from.medium() == FT_RAM) {
        return false;
    }
    if (!checkType(from, false) || !checkType(to, false)) {
        return false;
    }
    if (!checkWritable(to.diskPath())) {
        return false;
    }
    ZEBString source;
    ZEBString target;
    return from.fullPath(source, false) && to.fullPath(target, false) &&
           m_fileShell->renameFile(source.text(), target.text());
}

bool IDisk::listNames(const ZEBFileInfo& info, ZEBList<ZEBString>& out, bool withDate, bool withTime,
                      bool sorted) {
    if (info.medium() == FT_RAM) {
        std::vector<std::string> names;
        out.clear();
        const bool any = RamDisk::instance().listNames(names);
        for (const auto& name : names) {
            out.pushBack(ZEBString(name.c_str()));
        }
        return any;
    }
    ZEBString path;
    return checkType(info, false) && info.fullPath(path, false) &&
           m_fileShell->listNames(out, path.text(), withDate, withTime, sorted);
}

bool IDisk::listFileData(const ZEBFileInfo& info, ZEBList<ZEBFileData>& out) {
    if (info.medium() == FT_RAM) {
        std::vector<RamDisk::Entry> entries;
        out.clear();
        const bool any = RamDisk::instance().listFileData(entries);
        for (const auto& entry : entries) {
            ZEBFileData data;
            data.m_name = entry.name.c_str();
            data.m_size = entry.size;
            data.m_writable = 1;
            data.m_lastWrite.fromSeconds(static_cast<long>(entry.time));
            out.pushBack(data);
        }
        return any;
    }
    ZEBString path;
    return checkType(info, false) && info.fullPath(path, false) &&
           m_fileShell->listFileData(out, path.text(), kListMask);
}

bool IDisk::listDirectory(const ZEBFileInfo& info, ZEBText& out, bool withDate, bool withTime) {
    if (info.medium() == FT_RAM) {
        std::vector<std::string> names;
        const bool any = RamDisk::instance().listNames(names);
        for (const auto& name : names) {
            out.writeLine(ZEBString(name.c_str()), true);
        }
        return any;
    }
    ZEBString path;
    return checkType(info, false) && info.fullPath(path, false) &&
           m_fileShell->listDirectory(out, path.text(), withDate, withTime);
}

bool IDisk::countFiles(std::int32_t& count, const ZEBFileInfo& info, const ZEBString& pattern) {
    count = 0;
    if (info.medium() == FT_RAM) {
        count = RamDisk::instance().countFiles();
        return true;
    }
    ZEBString folder;
    if (!checkType(info, false) || !info.fullPath(folder, true)) {
        return false;
    }
    // The folder's own matches, then every subfolder's, depth first.
    std::vector<std::string> folders{folder.text()};
    bool any = false;
    while (!folders.empty()) {
        const std::string current = folders.back();
        folders.pop_back();
        const std::string filePattern = current + "\\" + pattern.text();
        any = m_fileShell->countFiles(count, filePattern.c_str(), kListMask) || any;
        ZEBList<ZEBFileData> subfolders;
        const std::string all = current + "\\*.*";
        if (m_fileShell->listSubdirectories(subfolders, all.c_str(), kListMask)) {
            for (const auto& sub : subfolders) {
                folders.push_back(current + "\\" + sub.m_name.text());
            }
        }
    }
    return any;
}

bool IDisk::totalSize(const ZEBFileInfo& info, std::int32_t& bytes, std::int32_t& allocated, bool recursive) {
    bytes = 0;
    allocated = 0;
    ZEBString folder;
    if (!checkType(info, false) || !info.fullPath(folder, true)) {
        return false;
    }
    std::vector<std::string> folders{folder.text()};
    bool any = false;
    while (!folders.empty()) {
        const std::string current = folders.back();
        folders.pop_back();
        ZEBList<ZEBFileData> entries;
        const std::string all = current + "\\*.*";
        if (!m_fileShell->listFileData(entries, all.c_str(), kListMask)) {
            continue;
        }
        any = true;
        for (const auto& entry : entries) {
            if ((entry.m_attributes & FSH_ATTR_DIRECTORY) != 0) {
                if (recursive && !(entry.m_name == ".") && !(entry.m_name == "..")) {
                    folders.push_back(current + "\\" + entry.m_name.text());
                }
                continue;
            }
            std::int32_t rounded = 0;
            allocatedSize(info, entry.m_size, rounded);
            bytes += entry.m_size;
            allocated += rounded;
        }
    }
    return any;
}

bool IDisk::diskSizeMB(const ZEBFileInfo& info, double& out) {
    out = 0;
    if (info.medium() == FT_RAM) {
        return RamDisk::instance().totalSizeMB(out);
    }
    if (!checkType(info, false) || !diskAvailable(info.diskPath())) {
        return false;
    }
    return m_fileShell->diskSizeMB(info.diskFolder().text(), out);
}

bool IDisk::diskFreeMB(const ZEBFileInfo& info, double& out) {
    out = 0;
    if (info.medium() == FT_RAM) {
        return RamDisk::instance().freeSizeMB(out);
    }
    if (!checkType(info, false) || !diskAvailable(info.diskPath())) {
        return false;
    }
    return m_fileShell->diskFreeMB(info.diskFolder().text(), out);
}

bool IDisk::allocatedSize(const ZEBFileInfo& info, std::int32_t size, std::int32_t& out) {
    out = 0;
    if (info.medium() == FT_RAM) {
        out = size;
        return true;
    }
    if (!checkType(info, false) || !diskAvailable(info.diskPath())) {
        return false;
    }
    out = m_fileShell->roundToAllocationUnit(info.diskFolder().text(), size);
    return true;
}

bool IDisk::removeDirectory(const ZEBFileInfo& info, bool recursive, bool clearReadOnly) {
    if (!checkType(info, false)) {
        return false;
    }
    if (!checkWritable(info.diskPath())) {
        return false;
    }
    ZEBString path;
    if (!info.fullPath(path, true)) {
        return false;
    }
    const bool emptied = !recursive || forEachEntry(info, [&](const ZEBFileData& entry) {
        ZEBFileInfo child(info);
        ZEBString name = info.name();
        if (!name.isEmpty()) {
            name.append("\\");
        }
        name += entry.m_name;
        child.setName(name, false);
        if ((entry.m_attributes & FSH_ATTR_DIRECTORY) != 0) {
            return removeDirectory(child, true, clearReadOnly);
        }
        if (clearReadOnly) {
            setReadOnly(child, false);
        }
        remove(child);
        return true;
    });
    if (!emptied) {
        return false;
    }
    if (m_fileShell->isDirectory(path.text())) {
        return m_fileShell->removeDirectory(path.text(), false);
    }
    return true;
}

ZEBString IDisk::joinName(const ZEBString& folder, const ZEBString& name) {
    ZEBString result = folder;
    if (!result.isEmpty()) {
        result.append("\\");
    }
    result += name;
    // Entries of the root keep their bare names.
    std::int32_t start = 0;
    while (start < result.length() && result.text()[start] == '\\') {
        ++start;
    }
    return start > 0 ? result.mid(start) : result;
}

bool IDisk::listDirectories(const ZEBFileInfo& info, ZEBList<ZEBFileInfo>& out) {
    if (info.medium() != FT_DISK && info.medium() != FT_RAM) {
        ZEB_ASSERT_VALUE(info.medium());
        return false;
    }
    out.clear();
    if (!isDirectory(info)) {
        return false;
    }
    // Depth first, in the order of each listing.
    std::vector<ZEBFileInfo> stack{info};
    while (!stack.empty()) {
        ZEBFileInfo current = stack.back();
        stack.pop_back();
        out.pushBack(current);
        ZEBString path;
        if (!current.fullPath(path, true)) {
            continue;
        }
        ZEBList<ZEBFileData> entries;
        const std::string all = std::string(path.text()) + "\\*.*";
        if (!m_fileShell->listFileData(entries, all.c_str(), kListMask)) {
            continue;
        }
        std::vector<ZEBFileInfo> children;
        for (const auto& entry : entries) {
            if ((entry.m_attributes & FSH_ATTR_DIRECTORY) != 0 && !(entry.m_name == ".") &&
                !(entry.m_name == "..")) {
                ZEBFileInfo child(current);
                child.setName(joinName(current.name(), entry.m_name), false);
                children.push_back(child);
            }
        }
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            stack.push_back(*it);
        }
    }
    return true;
}

void IDisk::collectRecursive(const ZEBFileInfo& info, ZEBList<ZEBFileData>& out) {
    out.clear();
    ZEBString pattern;
    info.baseName(pattern);
    ZEBString folder;
    info.directory(folder);
    ZEBFileInfo start(info);
    start.setName(folder, false);
    ZEBList<ZEBFileInfo> folders;
    if (!listDirectories(start, folders)) {
        return;
    }
    for (const auto& current : folders) {
        ZEBFileInfo search(current);
        search.setName(joinName(current.name(), pattern), false);
        ZEBString path;
        ZEBList<ZEBFileData> entries;
        if (!search.fullPath(path, false) || !m_fileShell->listFileData(entries, path.text(), kListMask)) {
            continue;
        }
        for (const auto& entry : entries) {
            ZEBFileData named = entry;
            named.m_name = joinName(current.name(), entry.m_name);
            out.pushBack(named);
        }
    }
}

bool IDisk::listFileDataRecursive(const ZEBFileInfo& info, ZEBList<ZEBFileData>& out) {
    if (info.medium() == FT_RAM) {
        return listFileData(info, out);
    }
    if (!checkType(info, false)) {
        return false;
    }
    collectRecursive(info, out);
    return out.count() > 0;
}

bool IDisk::listNamesRecursive(const ZEBFileInfo& info, ZEBList<ZEBString>& out, bool withDate, bool withTime,
                               bool sorted) {
    if (info.medium() == FT_RAM) {
        return listNames(info, out, withDate, withTime, sorted);
    }
    if (!checkType(info, false)) {
        return false;
    }
    ZEBList<ZEBFileData> entries;
    collectRecursive(info, entries);
    std::vector<std::string> lines;
    for (const auto& entry : entries) {
        std::string line = entry.m_name.text();
        char text[32];
        if (withDate) {
            std::snprintf(text, sizeof text, "\t%04d-%02d-%02d", entry.m_lastWrite.year,
                          entry.m_lastWrite.month, entry.m_lastWrite.day);
            line += text;
        }
        if (withTime) {
            std::snprintf(text, sizeof text, "\t%02d:%02d:%02d", entry.m_lastWrite.hour,
                          entry.m_lastWrite.minute, entry.m_lastWrite.second);
            line += text;
        }
        auto at = lines.end();
        if (sorted) {
            at = lines.begin();
            while (at != lines.end() && !(line < *at)) {
                ++at;
            }
        }
        lines.insert(at, line);
    }
    out.clear();
    for (const auto& line : lines) {
        out.pushBack(ZEBString(line.c_str()));
    }
    return !lines.empty();
}

bool IDisk::listDescriptorsRecursive(const ZEBFileInfo& info, ZEBList<ZEBFileInfo>& out, bool withDate,
                                     bool withTime, bool sorted) {
    ZEBList<ZEBString> names;
    out.clear();
    if (!listNamesRecursive(info, names, withDate, withTime, sorted)) {
        return false;
    }
    for (const auto& name : names) {
        ZEBFileInfo descriptor(info);
        descriptor.setName(name, true);
        out.pushBack(descriptor);
    }
    return true;
}

bool IDisk::setReadOnlyTree(const ZEBFileInfo& info, bool readOnly, bool recursive) {
    if (!checkType(info, false)) {
        return false;
    }
    return forEachEntry(info, [&](const ZEBFileData& entry) {
        ZEBFileInfo child(info);
        child.setName(joinName(info.name(), entry.m_name), false);
        if ((entry.m_attributes & FSH_ATTR_DIRECTORY) != 0) {
            return !recursive || setReadOnlyTree(child, readOnly, true);
        }
        const bool isReadOnlyNow = (entry.m_attributes & FSH_ATTR_READONLY) != 0;
        return isReadOnlyNow == readOnly || setReadOnly(child, readOnly);
    });
}

bool IDisk::copyDirectory(const ZEBFileInfo& from, const ZEBFileInfo& to) {
    if (from.medium() != FT_DISK || to.medium() != FT_DISK) {
        ZEB_ASSERT_FAILED();
        return false;
    }
    if (!checkWritable(to.diskPath())) {
        return false;
    }
    // A copy into the folder itself or below it would find its own copies and never end.
    if (isInsideFolder(from, to)) {
        return false;
    }
    createDirectory(to, true);
    return forEachEntry(from, [&](const ZEBFileData& entry) {
        ZEBFileInfo source(from);
        source.setName(joinName(from.name(), entry.m_name), false);
        ZEBFileInfo target(to);
        target.setName(joinName(to.name(), entry.m_name), false);
        if ((entry.m_attributes & FSH_ATTR_DIRECTORY) != 0) {
            copyDirectory(source, target);
            return true;
        }
        FileAccessor in;
        FileAccessor out;
        source.setFormat(FF_ST);
        target.setFormat(FF_ST);
        in.open(source);
        out.open(target);
        if (!in.file().open(FM_READ_BINARY)) {
            return true;
        }
        if (out.file().open(FM_WRITE_BINARY)) {
            char buffer[4096];
            int n = 0;
            while ((n = in.file().readBlock(buffer, 1, sizeof buffer)) > 0) {
                out.file().writeBlock(buffer, 1, n);
            }
            out.file().close();
        }
        in.file().close();
        return true;
    });
}

int IDisk::formatDrive(char letter, zeb::hw::IFormatProgress* progress) {
    if (letter >= 'a' && letter <= 'z') {
        letter = static_cast<char>(letter - 'a' + 'A');
    }
    if (letter < 'A' || letter > 'Z' || letter == 'C') {
        return -1;
    }
    const int result = m_fileShell->formatDisk(letter, progress);
    return result >= 0 && result <= 5 ? result : -1;
}

int IDisk::formatDisk(DiskPath path, zeb::hw::IFormatProgress* progress) {
    ZEBFileInfo info(FT_DISK, path, ZEBString(""), FF_ST, false, m_osShell);
    const ZEBString folder = info.diskFolder();
    return formatDrive(folder.isEmpty() ? '\0' : folder.text()[0], progress);
}
