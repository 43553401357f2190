#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Base/Base/Source/CanFtpAccess.h"
#include "Base/Base/Source/ModuleInfo.h"
#include "Base/Base/Source/console/BaseConsoleCommander.h"
#include "Base/Base/Source/console/ConsoleOutput.h"
#include "Base/ZEBBasic/Source/ZEBDateTime.h"
#include "Base/ZEBGeneral/Source/FileShell.h"
#include "Base/ZEBGeneral/Source/IDisk.h"
#include "Base/ZEBGeneral/Source/ZEBFileFactory.h"
#include "Base/ZEBGeneral/Source/ZEBRamFile.h"
#include "Base/ZEBGeneral/Source/file/FileCompressor.h"
#include "Base/ZEBGeneral/Source/file/FileCopy.h"
#include "Base/ZEBGeneral/Source/file/FileIdentity.h"
#include "Base/ZEBGeneral/Source/remotefile/RemoteFileHandlerProvider.h"

namespace {

std::string withoutTabs(const char* text) {
    std::string line = text;
    for (char& c : line) {
        if (c == '\t') {
            c = ' ';
        }
    }
    return line;
}

// Requests that need another module answer "not available" until the node can reach it.
bool reportNotAvailable(std::int32_t status) {
    if (status == CanFtpAccess::kNotAvailable) {
        consolePrint("Disk Not Available");
        return true;
    }
    return false;
}

const char* diskTitle(std::int32_t disk) {
    switch (disk) {
    case 1:
        return "Main";
    case 2:
        return "Slot1";
    case 3:
        return "Slot2";
    default:
        return "Data";
    }
}

bool copyLocalFile(const ZEBFileInfo& from, const ZEBFileInfo& to) {
    if (isSameFile(from, to)) {
        // Two spellings of one file: a copy would empty it before reading it.
        consolePrint("ERROR: Same name");
        return false;
    }
    ZEBFileFactory factory;
    std::shared_ptr<ZEBFile> source = factory.createFile(from);
    std::shared_ptr<ZEBFile> destination = factory.createFile(to);
    return source && destination && copyFile(*destination, *source);
}

// "year-month-dayThour:minute:second"; fewer than two characters: leave the time alone.
bool parseFileTime(const char* text, CalendarTime& out, bool& given) {
    out.clear();
    given = std::strlen(text) >= 2;
    if (!given) {
        return true;
    }
    ZEBDateTime time;
    if (!time.parse(ZEBString(text))) {
        return false;
    }
    time.toCalendarTime(out);
    return true;
}

// Prints the complaint when the check failed; callers stop at the first one.
bool refuse(bool failed, const char* complaint) {
    if (failed) {
        consolePrint("%s", complaint);
    }
    return failed;
}

bool refuseSameName(const ConsolePath& a, const ConsolePath& b) {
    return refuse(a == b, "ERROR: Same name");
}

bool refuseUnknownModule(const ConsolePath& path) {
    return refuse(path.module == -1, "Wrong module name");
}

bool refuseNoFileName(const ConsolePath& path) {
    return refuse(path.path.isEmpty(), "No file name");
}

// A destination without a file name takes the source's.
bool refuseNoSourceFile(const ConsolePath& source, ConsolePath& destination) {
    if (refuseNoFileName(source)) {
        return true;
    }
    if (destination.path.isEmpty()) {
        destination.path = source.path;
    }
    return false;
}

// A path argument, on the current module unless it names another.
bool parseOnCurrentModule(BaseConsoleCommander& commander, const char* text, ConsolePath& path) {
    path.module = commander.currentModule();
    return commander.parseConsolePath(text, path);
}

// The target of an output sent on with "> target" instead of printed: false without one.
bool redirected(const char* sign, const char* target) {
    return std::strcmp(sign, ">") == 0 && *target != '\0';
}

// The target after "> " names its module itself, if any.
bool parseRedirectTarget(BaseConsoleCommander& commander, const char* text, ConsolePath& destination) {
    destination.module = -1;
    return commander.parseConsolePath(text, destination) && BaseConsoleCommander::pathAllowed(destination);
}

// Prints a RAM-disk file of the own node line by line.
void showRamFile(const ZEBString& name) {
    ZEBRamFile file(name.text());
    if (file.open(1)) {
        ZEBString line;
        while (file.readLine(line, false)) {
            consolePrint("%s", line.text());
        }
        file.close();
    }
}

// A RAM-disk name for the copy of a file to be shown: the file's own name unless a RAM file
// of that name exists, which the copy must not overwrite.
ZEBString freeRamName(const ZEBString& name) {
    ZEBString candidate = name;
    IDisk disk;
    while (disk.exists(ZEBRamFile(candidate.text()).info())) {
        ZEBString next("~");
        next += candidate;
        candidate = next;
    }
    return candidate;
}

void printTime(const char* title, const CalendarTime& time) {
    consolePrint("%s%04d-%02d-%02d %02d:%02d:%02d", title, time.year, time.month, time.day, time.hour,
                 time.minute, time.second);
}

} // namespace

bool BaseConsoleCommander::runFileCommand(std::int32_t code) {
    switch (code) {
    case 23:
    case 24:
    case 25:
    case 62:
        diskSize(code == 62 ? 4 : code - 22, 0);
        return true;
    case 26:
    case 27:
    case 28:
    case 61:
        diskSize(code == 61 ? 4 : code - 25, 1);
        return true;
    case 81:
    case 82:
    case 83:
    case 84:
        diskSize(code - 80, 2);
        return true;
    case 42:
    case 46:
    case 49:
    case 50:
    case 51:
    case 52:
        singlePathCommand(code);
        return true;
    case 44:
        type();
        return true;
    case 45:
        dir();
        return true;
    case 47:
    case 48:
        copyOrRename(code == 47);
        return true;
    case 65:
    case 66:
    case 67:
        label(code);
        return true;
    case 73:
        localDir();
        return true;
    case 74:
    case 75:
        localCopy(code == 75);
        return true;
    case 76:
        localRemoveDirectory();
        return true;
    case 77:
    case 78:
        fileTransfer(code == 77);
        return true;
    case 79:
        broadcastFile();
        return true;
    case 86:
    case 87:
        fileTimes(false, code == 86);
        return true;
    case 88:
    case 89:
        fileTimes(true, code == 88);
        return true;
    case 94:
        createTarball();
        return true;
    default:
        return false;
    }
}

void BaseConsoleCommander::dir() {
    ConsolePath path;
    if (!parseOnCurrentModule(*this, textArgument(1), path)) {
        return;
    }
    if (refuseUnknownModule(path)) {
        return;
    }
    if (path.path.isEmpty()) {
        path.path = "*.*";
    }
    if (!pathAllowed(path)) {
        return;
    }
    CanFtpAccess access;
    if (redirected(textArgument(2), textArgument(3))) {
        ConsolePath destination;
        if (!parseRedirectTarget(*this, textArgument(3), destination)) {
            return;
        }
        std::shared_ptr<ZEBFile> file = ZEBFileFactory().createFile(fileInfoOf(destination));
        if (!file || !file->open(2)) {
            return;
        }
        reportNotAvailable(access.listDirectoryToFile(fileInfoOf(path), path.module, *file, 1, 1));
        file->close();
        return;
    }
    ZEBList<ZEBString> lines;
    if (reportNotAvailable(access.listDirectory(fileInfoOf(path), path.module, lines, 1, 1))) {
        return;
    }
    for (auto* node = lines.head(); node != nullptr; node = node->next) {
        consolePrint("%s", withoutTabs(node->value.text()).c_str());
    }
}

void BaseConsoleCommander::type() {
    ConsolePath path;
    if (!parseOnCurrentModule(*this, textArgument(1), path)) {
        return;
    }
    if (refuseNoFileName(path) || refuseUnknownModule(path)) {
        return;
    }
    if (!pathAllowed(path)) {
        return;
    }
    CanFtpAccess access;
    if (redirected(textArgument(2), textArgument(3))) {
        ConsolePath destination;
        if (!parseRedirectTarget(*this, textArgument(3), destination)) {
            return;
        }
        // A destination without a module part names no target: refused here rather than
        // sent as a request without an addressee.
        if (refuseUnknownModule(destination)) {
            return;
        }
        reportNotAvailable(
            access.getFileVia(fileInfoOf(path), path.module, fileInfoOf(destination), destination.module));
        return;
    }
    const ZEBFileInfo source = fileInfoOf(path);
    if (path.module == ownHwUnitNo() && source.medium() == FT_RAM) {
        // Already on the own RAM disk: shown in place, and kept.
        showRamFile(path.path);
        return;
    }
    const ZEBString copyName = freeRamName(path.path);
    const ZEBFileInfo copy(FT_RAM, DP_NONE, copyName, FF_ST, false);
    if (reportNotAvailable(access.getFile(source, path.module, copy))) {
        return;
    }
    showRamFile(copyName);
    ZEBRamFile(copyName.text()).remove();
}

void BaseConsoleCommander::singlePathCommand(std::int32_t code) {
    ConsolePath path;
    if (!parseOnCurrentModule(*this, textArgument(1), path)) {
        return;
    }
    const bool directory = code == 42 || code == 52;
    if (refuse(path.path.isEmpty(), directory ? "No directory name" : "No file name") ||
        refuseUnknownModule(path)) {
        return;
    }
    if (!pathAllowed(path)) {
        return;
    }
    CanFtpAccess access;
    // Read-only queries and directory requests use the disk number, deletes the RAM flag.
    const ZEBFileInfo byDisk = fileInfoOf(path, false);
    switch (code) {
    case 42:
        reportNotAvailable(access.makeDirectory(byDisk, path.module));
        break;
    case 52:
        reportNotAvailable(access.removeDirectory(byDisk, path.module));
        break;
    case 46:
        reportNotAvailable(access.deleteFile(fileInfoOf(path), path.module));
        break;
    case 49: {
        const std::int32_t answer = access.isReadOnly(byDisk, path.module);
        if (!reportNotAvailable(answer)) {
            consolePrint("%s", answer == CanFtpAccess::kReadOnly    ? "isReadOnly"
                               : answer == CanFtpAccess::kReadWrite ? "isReadWrite"
                                                                    : "ERROR");
        }
        break;
    }
    default:
        reportNotAvailable(access.setReadOnly(byDisk, path.module, code == 50));
        break;
    }
}

bool BaseConsoleCommander::parseTwoPaths(const char* first, const char* second, std::int32_t defaultModule,
                                         ConsolePath& a, ConsolePath& b) {
    a.module = defaultModule;
    if (!parseConsolePath(first, a)) {
        return false;
    }
    b = a;
    return parseConsolePath(second, b);
}

void BaseConsoleCommander::copyOrRename(bool copy) {
    ConsolePath from;
    ConsolePath to;
    if (!parseTwoPaths(textArgument(1), textArgument(2), m_currentModule, from, to)) {
        return;
    }
    if (refuseSameName(from, to) ||
        refuse(copy ? (from.module == -1 && to.module == -1) : from.module == -1, "Wrong module name") ||
        refuseNoSourceFile(from, to)) {
        return;
    }
    if (!pathAllowed(from) || !pathAllowed(to)) {
        return;
    }
    CanFtpAccess access;
    if (copy) {
        if (refuseSameName(from, to)) {
            return;
        }
        reportNotAvailable(access.copyFile(fileInfoOf(from), from.module, fileInfoOf(to), to.module));
        return;
    }
    reportNotAvailable(access.renameFile(fileInfoOf(from, false), from.module, fileInfoOf(to, false)));
}

void BaseConsoleCommander::fileTransfer(bool get) {
    ConsolePath first;
    ConsolePath second;
    if (!parseTwoPaths(textArgument(1), textArgument(2), m_currentModule, first, second)) {
        return;
    }
    if (refuseSameName(first, second) ||
        refuse(first.module == -1 && second.module == -1, "Wrong module name") ||
        refuseNoSourceFile(first, second)) {
        return;
    }
    if (!pathAllowed(first) || !pathAllowed(second)) {
        return;
    }
    // "getfile" fetches the first path's file into the own node, "putfile" sends the own
    // node's file to the second path's module.
    CanFtpAccess access;
    if (isSameFile(fileInfoOf(first), fileInfoOf(second)) &&
        (get ? first.module : second.module) == ownHwUnitNo()) {
        consolePrint("ERROR: Same name");
        return;
    }
    reportNotAvailable(get ? access.getFile(fileInfoOf(first), first.module, fileInfoOf(second))
                           : access.putFile(fileInfoOf(first), fileInfoOf(second), second.module));
}

void BaseConsoleCommander::broadcastFile() {
    ConsolePath source;
    if (!parseOnCurrentModule(*this, textArgument(1), source)) {
        return;
    }
    std::vector<std::int32_t> modules;
    std::string list = textArgument(2);
    if (!list.empty()) {
        for (char& c : list) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = list.find_first_of("\\/", start);
            const std::string part =
                list.substr(start, end == std::string::npos ? std::string::npos : end - start);
            modules.push_back(part.empty() ? m_currentModule : hwUnitOfNodeName(part.c_str()));
            if (end == std::string::npos) {
                break;
            }
            start = end + 1;
        }
    }
    ConsolePath destination = source;
    if (!parseConsolePath(textArgument(3), destination)) {
        return;
    }
    if (refuseSameName(source, destination) ||
        refuse(source.module == -1 && destination.module == -1, "Wrong module name") ||
        refuse(modules.empty(), "No target modules") || refuseNoSourceFile(source, destination)) {
        return;
    }
    if (!pathAllowed(source) || !pathAllowed(destination)) {
        return;
    }
    CanFtpAccess access;
    for (const std::int32_t module : modules) {
        if (module == source.module && fileInfoOf(source).name() == fileInfoOf(destination).name() &&
            source.disk == destination.disk) {
            continue;
        }
        reportNotAvailable(
            access.copyFile(fileInfoOf(source), source.module, fileInfoOf(destination), module));
    }
}

void BaseConsoleCommander::fileTimes(bool set, bool overCan) {
    ConsolePath path;
    if (!parseOnCurrentModule(*this, textArgument(1), path)) {
        return;
    }
    if (refuseNoFileName(path) || !pathAllowed(path)) {
        return;
    }
    if (path.module != ownHwUnitNo()) {
        // Another module's file: its times travel through a remote file handler. The CAN
        // file handler has no time requests yet, and the remote-file handler answers what
        // its layer can serve; either way a refusal reads like a failed local request.
        const RemoteFileHandlerProvider& remote = RemoteFileHandlerProvider::instance();
        const bool done = !overCan && (set ? remote.setFileTimes(path.module, path.path.text())
                                           : remote.getFileTimes(path.module, path.path.text()));
        if (!done) {
            consolePrint(set ? "Can't set file time" : "Can't get file time");
        }
        return;
    }
    std::shared_ptr<ZEBFile> file = ZEBFileFactory().createFile(fileInfoOf(path));
    if (!set) {
        CalendarTime created;
        CalendarTime accessed;
        CalendarTime modified;
        if (!file || !file->getFileTime(created, accessed, modified)) {
            consolePrint("Can't get file time");
            return;
        }
        printTime("Created:  ", created);
        printTime("Accessed: ", accessed);
        printTime("Modified: ", modified);
        return;
    }
    CalendarTime times[3];
    bool given[3] = {};
    bool ok = file != nullptr;
    for (int i = 0; i < 3 && ok; ++i) {
        ok = parseFileTime(textArgument(i + 2), times[i], given[i]);
    }
    if (!ok || !file->setFileTime(times[0], times[1], times[2])) {
        consolePrint("Can't set file time");
    }
}

void BaseConsoleCommander::localDir() {
    ConsolePath path;
    if (!parseConsolePath(textArgument(1), path)) {
        return;
    }
    if (path.path.isEmpty()) {
        path.path = "*.*";
        path.disk = 1;
        path.ram = false;
    }
    if (!pathAllowed(path)) {
        return;
    }
    ZEBList<ZEBFileData> entries;
    IDisk().listFileData(fileInfoOf(path), entries);
    for (auto* node = entries.head(); node != nullptr; node = node->next) {
        ZEBFileData& entry = node->value;
        consolePrint("%01d, %s, %09ld, %s ", static_cast<int>(entry.m_writable), entry.attributeText(),
                     static_cast<long>(entry.m_size), withoutTabs(entry.m_name.text()).c_str());
    }
}

void BaseConsoleCommander::localCopy(bool directory) {
    ConsolePath from;
    ConsolePath to;
    if (!parseTwoPaths(textArgument(1), textArgument(2), -1, from, to)) {
        return;
    }
    if (refuseSameName(from, to) || refuseNoSourceFile(from, to) || refuseSameName(from, to)) {
        return;
    }
    if (!pathAllowed(from) || !pathAllowed(to)) {
        return;
    }
    if (directory) {
        // A folder copied onto itself or into a folder below it would copy its own copy
        // without end.
        if (isInsideFolder(fileInfoOf(from), fileInfoOf(to)) ||
            !IDisk().copyDirectory(fileInfoOf(from), fileInfoOf(to))) {
            consolePrint("ERROR: Can't copy directory");
        }
        return;
    }
    copyLocalFile(fileInfoOf(from), fileInfoOf(to));
}

void BaseConsoleCommander::localRemoveDirectory() {
    ConsolePath path;
    if (!parseConsolePath(textArgument(1), path)) {
        return;
    }
    if (refuseNoFileName(path) || !pathAllowed(path)) {
        return;
    }
    if (!IDisk().removeDirectory(fileInfoOf(path), true, true)) {
        consolePrint("ERROR: Can't remove directory");
    }
}

void BaseConsoleCommander::createTarball() {
    ConsolePath source;
    ConsolePath archive;
    if (!parseConsolePath(textArgument(1), source) || !parseConsolePath(textArgument(2), archive)) {
        return;
    }
    if (!pathAllowed(source) || !pathAllowed(archive)) {
        return;
    }
    const ZEBFileInfo folder = fileInfoOf(source);
    ZEBString pattern = folder.name();
    if (!pattern.isEmpty()) {
        pattern.append("\\");
    }
    pattern.append("*.*");
    ZEBFileInfo listing(folder);
    listing.setName(pattern, false);
    ZEBList<ZEBFileData> entries;
    IDisk().listFileData(listing, entries);
    std::vector<ZEBFileInfo> files;
    for (auto* node = entries.head(); node != nullptr; node = node->next) {
        const ZEBString& name = node->value.m_name;
        if (name == "." || name == "..") {
            continue;
        }
        ZEBString path = folder.name();
        if (!path.isEmpty()) {
            path.append("\\");
        }
        path += name;
        ZEBFileInfo file(folder);
        file.setName(path, false);
        files.push_back(file);
    }
    consolePrint("%s", FileCompressor::writeTar(folder, files, fileInfoOf(archive)) ? "OK" : "ERROR");
}

void BaseConsoleCommander::diskSize(std::int32_t disk, int what) {
    m_fileInfo = ZEBFileInfo(FT_DISK, static_cast<DiskPath>(disk), ZEBString(""), FF_ST, false);
    IDisk layer;
    if (!layer.isDiskAvailable(m_fileInfo)) {
        consolePrint("Disk Not Available");
        return;
    }
    if (what == 2) {
        std::int32_t bytes = 0;
        if (!layer.allocatedSize(m_fileInfo, numericArgument(1), bytes)) {
            consolePrint("Disk Not Available");
            return;
        }
        consolePrint("File Size On %s= %ld ", diskTitle(disk), static_cast<long>(bytes));
        return;
    }
    double megabytes = 0.0;
    const bool ok =
        what == 0 ? layer.diskSizeMB(m_fileInfo, megabytes) : layer.diskFreeMB(m_fileInfo, megabytes);
    if (!ok) {
        consolePrint("Disk Not Available");
        return;
    }
    consolePrint(what == 0 ? "%s Disk Size = %lf (MB)" : "%s Free Disk Size = %lf (MB)", diskTitle(disk),
                 megabytes);
}

void BaseConsoleCommander::label(std::int32_t code) {
    std::string name = textArgument(1);
    for (char& c : name) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    const std::int32_t disk = diskOfName(name.c_str());
    if (code == 65) {
        if (!zeb::hw::FileShell::instance().setDiskLabel(disk, textArgument(2))) {
            consolePrint("SetLabel ERROR");
        }
    } else if (code == 66) {
        ZEBString text;
        if (zeb::hw::FileShell::instance().diskLabel(disk, text)) {
            consolePrint("Label = %s", text.text());
        } else {
            consolePrint("GetLabel ERROR");
        }
    } else {
        consolePrint("Format result = %d", IDisk().formatDisk(static_cast<DiskPath>(disk), nullptr));
    }
}
