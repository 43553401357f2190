#include "Base/ZEBGeneral/Source/FileShell.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Base/ZEBBasic/Source/Singleton.h"
#include "Base/ZEBBasic/Source/ZEBText.h"

namespace zeb::hw {

namespace {
std::atomic<FileShell*> s_instance{nullptr};
}

FileShell& FileShell::instance() {
    return createOnce(s_instance, [] { return new FileShell(); });
}

void FileShell::toFileData(const FshEntry& entry, ZEBFileData& out) {
    out.m_name = entry.name.c_str();
    out.m_attributes = entry.attributes;
    out.m_size = fshClampSize(entry.size);
    out.m_writable = (entry.attributes & FSH_ATTR_READONLY) == 0 ? 1 : 0;
    out.m_lastWrite.fromSeconds(static_cast<long>(entry.lastWrite));
    out.m_lastWrite.milliseconds = 0;
}

bool FileShell::listFileData(ZEBList<ZEBFileData>& out, const char* pattern, std::uint16_t mask) {
    std::vector<FshEntry> entries;
    if (!fshFindEntries(pattern, entries)) {
        return false;
    }
    out.clear();
    for (const auto& entry : entries) {
        if ((entry.attributes & ~mask) == 0) {
            ZEBFileData data;
            toFileData(entry, data);
            out.pushBack(data);
        }
    }
    return true;
}

bool FileShell::listSubdirectories(ZEBList<ZEBFileData>& out, const char* pattern, std::uint16_t mask) {
    std::vector<FshEntry> entries;
    out.clear();
    if (!fshFindEntries(pattern, entries)) {
        return false;
    }
    bool any = false;
    for (const auto& entry : entries) {
        if ((entry.attributes & FSH_ATTR_DIRECTORY) != 0 && (entry.attributes & ~mask) == 0 &&
            entry.name != "." && entry.name != "..") {
            ZEBFileData data;
            toFileData(entry, data);
            out.pushBack(data);
            any = true;
        }
    }
    return any;
}

bool FileShell::listNames(ZEBList<ZEBString>& out, const char* pattern, bool withDate, bool withTime,
                          bool sorted) {
    std::vector<FshEntry> entries;
    if (!fshFindEntries(pattern, entries)) {
        return false;
    }
    std::vector<std::string> lines;
    for (const auto& entry : entries) {
        std::string line;
        fshFormatFileEntry(entry, line, withDate, withTime);
        if (sorted) {
            // Before the first greater text; equal texts keep their order of arrival.
            auto at = lines.begin();
            while (at != lines.end() && !(line < *at)) {
                ++at;
            }
            lines.insert(at, line);
        } else {
            lines.push_back(line);
        }
    }
    out.clear();
    for (const auto& line : lines) {
        out.pushBack(ZEBString(line.c_str()));
    }
    return true;
}

bool FileShell::listDirectory(ZEBText& out, const char* pattern, bool withDate, bool withTime) {
    std::vector<FshEntry> entries;
    if (!fshFindEntries(pattern, entries)) {
        return false;
    }
    for (const auto& entry : entries) {
        std::string line;
        fshFormatFileEntry(entry, line, withDate, withTime);
        out.writeLine(ZEBString(line.c_str()), true);
    }
    return true;
}

bool FileShell::currentDirectory(ZEBString& out) {
    std::string text;
    if (!fshCurrentDirectory(text)) {
        return false;
    }
    out = text.c_str();
    return true;
}

bool FileShell::serialNumberText(int unused, ZEBString& out) {
    std::string text;
    fshSerialNumberText(unused, text);
    out = text.c_str();
    return true;
}

bool FileShell::diskLabel(int diskKind, ZEBString& out) {
    std::string text;
    if (!fshDiskLabel(diskKind, text)) {
        return false;
    }
    out = text.c_str();
    return true;
}

int FileShell::formatDisk(int, IFormatProgress* progress) {
    if (progress != nullptr) {
        for (int percent = 10; percent <= 100; percent += 10) {
            progress->setValue(percent);
            progress->update();
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    }
    return 2;
}

} // namespace zeb::hw
