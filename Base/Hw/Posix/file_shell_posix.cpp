#include "Base/Hw/Posix/file_shell_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>

#include "Base/ZEBBasic/Source/AssertHandler.h"

struct FshFile {
    int fd = -1;
};

namespace {

std::mutex g_labelMutex;
std::string g_labels[5] = {"NoDisk", "MainDisk", "Slot1Disk", "Slot2Disk", "DataDisk"};
bool g_switch = true;

// Finds an entry of folder whose name equals part ignoring case; empty when none.
std::string findCaseInsensitive(const std::string& folder, const std::string& part) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) {
        return {};
    }
    std::string found;
    while (dirent* entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, part.c_str()) == 0) {
            found = entry->d_name;
            break;
        }
    }
    closedir(dir);
    return found;
}

bool pathExists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

void splitPattern(const std::string& native, std::string& folder, std::string& pattern) {
    const auto slash = native.rfind('/');
    if (slash == std::string::npos) {
        folder = ".";
        pattern = native;
    } else {
        folder = slash == 0 ? "/" : native.substr(0, slash);
        pattern = native.substr(slash + 1);
    }
    if (pattern.empty() || pattern == "*.*") {
        pattern = "*";
    }
}

std::uint16_t attributesOf(const std::string& name, const struct stat& st) {
    std::uint16_t flags = 0;
    if (S_ISDIR(st.st_mode)) {
        flags |= FSH_ATTR_DIRECTORY;
    } else {
        flags |= FSH_ATTR_ARCHIVE;
    }
    if ((st.st_mode & S_IWUSR) == 0) {
        flags |= FSH_ATTR_READONLY;
    }
    if (!name.empty() && name[0] == '.' && name != "." && name != "..") {
        flags |= FSH_ATTR_HIDDEN;
    }
    return flags;
}

std::string lastPart(const std::string& native) {
    const auto slash = native.rfind('/');
    return slash == std::string::npos ? native : native.substr(slash + 1);
}

// read() and write() may move less than asked or be interrupted by a signal: go on until all is
// moved or the descriptor reports its end or an error. Returns the bytes moved.
template <typename Byte, typename Transfer>
std::int32_t transferAll(int fd, Byte* bytes, std::int32_t count, Transfer transfer) {
    std::int32_t done = 0;
    while (done < count) {
        const ssize_t n = transfer(fd, bytes + done, static_cast<std::size_t>(count - done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        done += static_cast<std::int32_t>(n);
    }
    return done;
}

} // namespace

std::string fshNativePath(const char* path) {
    if (path == nullptr) {
        return {};
    }
    std::string raw(path);
    std::replace(raw.begin(), raw.end(), '\\', '/');
    // Collapse doubled separators left by a folder ending in one and a name starting with one.
    std::string clean;
    for (char c : raw) {
        if (c == '/' && !clean.empty() && clean.back() == '/') {
            continue;
        }
        clean.push_back(c);
    }
    if (clean.size() > 1 && clean.back() == '/') {
        clean.pop_back();
    }
    // Walk the parts; a part missing under its own spelling is looked for under another case.
    std::string result = clean.size() > 0 && clean[0] == '/' ? "/" : "";
    std::size_t pos = result.size();
    bool resolving = true;
    while (pos <= clean.size()) {
        auto next = clean.find('/', pos);
        if (next == std::string::npos) {
            next = clean.size();
        }
        std::string part = clean.substr(pos, next - pos);
        if (!part.empty()) {
            std::string candidate = result + part;
            if (resolving && !pathExists(candidate)) {
                const std::string match = findCaseInsensitive(result.empty() ? "." : result, part);
                if (!match.empty()) {
                    candidate = result + match;
                } else {
                    resolving = false;
                }
            }
            result = candidate;
            if (next < clean.size()) {
                result += '/';
            }
        }
        pos = next + 1;
    }
    return result;
}

bool fshMakeDirectory(const char* path) {
    const std::string native = fshNativePath(path);
    if (mkdir(native.c_str(), 0777) == 0 || errno == EEXIST) {
        return true;
    }
    ZEB_ASSERT_VALUE(errno);
    return false;
}

int fshChangeDirectory(const char* path) {
    return chdir(fshNativePath(path).c_str()) == 0 ? 0 : -1;
}

bool fshCurrentDirectory(std::string& out) {
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof buffer) == nullptr) {
        ZEB_ASSERT_FAILED();
        return false;
    }
    out = buffer;
    return true;
}

bool fshExists(const char* path) {
    return pathExists(fshNativePath(path));
}

bool fshIsDirectory(const char* path) {
    struct stat st {};
    return stat(fshNativePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::uint16_t fshGetAttributes(const char* path) {
    const std::string native = fshNativePath(path);
    struct stat st {};
    if (stat(native.c_str(), &st) != 0) {
        return 0;
    }
    return attributesOf(lastPart(native), st) & FSH_ATTR_MASK;
}

bool fshSetAttributes(const char* path, std::uint16_t attributes) {
    const std::string native = fshNativePath(path);
    struct stat st {};
    if (stat(native.c_str(), &st) != 0) {
        return false;
    }
    mode_t mode = st.st_mode & 07777;
    if ((attributes & FSH_ATTR_MASK & FSH_ATTR_READONLY) != 0) {
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    } else {
        mode |= S_IWUSR;
    }
    return chmod(native.c_str(), mode) == 0;
}

bool fshDeleteFile(const char* path) {
    // Unlinking needs no write permission on the file itself: a read-only file goes too.
    return unlink(fshNativePath(path).c_str()) == 0;
}

bool fshRenameFile(const char* oldPath, const char* newPath) {
    const std::string from = fshNativePath(oldPath);
    const std::string to = fshNativePath(newPath);
    // The PC refuses to move onto an existing file.
    if (pathExists(to)) {
        return false;
    }
    return rename(from.c_str(), to.c_str()) == 0;
}

bool fshRemoveDirectory(const char* path, bool recursive) {
    const std::string native = fshNativePath(path);
    if (recursive) {
        DIR* dir = opendir(native.c_str());
        if (dir != nullptr) {
            bool ok = true;
            while (dirent* entry = readdir(dir)) {
                const std::string name = entry->d_name;
                if (name == "." || name == "..") {
                    continue;
                }
                const std::string child = native + "/" + name;
                if (child.size() > 1000) {
                    ZEB_ASSERT_FAILED();
                    ok = false;
                    break;
                }
                struct stat st {};
                if (lstat(child.c_str(), &st) != 0) {
                    ok = false;
                    break;
                }
                ok = S_ISDIR(st.st_mode) ? fshRemoveDirectory(child.c_str(), true)
                                         : fshDeleteFile(child.c_str());
                if (!ok) {
                    break;
                }
            }
            closedir(dir);
            if (!ok) {
                return false;
            }
        }
    }
    if (rmdir(native.c_str()) != 0) {
        ZEB_ASSERT_VALUE(errno);
        return false;
    }
    return true;
}

bool fshDiskSizeMB(const char* path, double& out) {
    struct statvfs vfs {};
    if (statvfs(fshNativePath(path).c_str(), &vfs) != 0) {
        return false;
    }
    out = static_cast<double>((static_cast<unsigned long long>(vfs.f_blocks) * vfs.f_frsize) >> 20);
    return true;
}

bool fshDiskFreeMB(const char* path, double& out) {
    struct statvfs vfs {};
    if (statvfs(fshNativePath(path).c_str(), &vfs) != 0) {
        return false;
    }
    out = static_cast<double>((static_cast<unsigned long long>(vfs.f_bavail) * vfs.f_frsize) >> 20);
    return true;
}

std::int32_t fshRoundUp(std::int32_t size, std::int32_t unit) {
    if (unit <= 0 || size <= 0) {
        return size;
    }
    const std::int64_t rounded = (static_cast<std::int64_t>(size) + unit - 1) / unit * unit;
    return rounded > INT32_MAX ? size : static_cast<std::int32_t>(rounded);
}

std::int32_t fshRoundToAllocationUnit(const char* path, std::int32_t size) {
    struct statvfs vfs {};
    if (statvfs(fshNativePath(path).c_str(), &vfs) != 0) {
        return size;
    }
    return fshRoundUp(size, static_cast<std::int32_t>(vfs.f_bsize));
}

std::int32_t fshClampSize(std::int64_t size) {
    return size > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(size);
}

FSH_HANDLE fshOpenFile(const char* path, int mode) {
    int flags = 0;
    switch (mode) {
    case 1:
    case 5:
        flags = O_RDONLY;
        break;
    case 2:
    case 6:
        flags = O_WRONLY | O_CREAT | O_TRUNC;
        break;
    case 3:
    case 7:
        flags = O_RDWR | O_CREAT;
        break;
    case 4:
    case 8:
        flags = O_WRONLY | O_CREAT | O_APPEND;
        break;
    default:
        ZEB_ASSERT_VALUE(mode);
        return nullptr;
    }
    const int fd = open(fshNativePath(path).c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0) {
        return nullptr;
    }
    return new FshFile{fd};
}

bool fshCloseFile(FSH_HANDLE handle) {
    if (handle == nullptr) {
        return false;
    }
    const bool ok = close(handle->fd) == 0;
    delete handle;
    return ok;
}

std::int32_t fshWriteFile(FSH_HANDLE handle, const void* data, std::int32_t count) {
    if (handle == nullptr || count <= 0) {
        return 0;
    }
    return transferAll(handle->fd, static_cast<const char*>(data), count, ::write);
}

std::int32_t fshReadFile(FSH_HANDLE handle, void* buffer, std::int32_t count) {
    if (handle == nullptr || count <= 0) {
        return 0;
    }
    return transferAll(handle->fd, static_cast<char*>(buffer), count, ::read);
}

std::int32_t fshFileSize(FSH_HANDLE handle) {
    struct stat st {};
    if (handle == nullptr || fstat(handle->fd, &st) != 0) {
        return 0;
    }
    return fshClampSize(st.st_size);
}

std::int32_t fshStreamFileSize(std::FILE* stream) {
    struct stat st {};
    if (stream == nullptr || fstat(fileno(stream), &st) != 0) {
        return 0;
    }
    return fshClampSize(st.st_size);
}

bool fshGetFileTimesRaw(FSH_HANDLE handle, std::time_t* created, std::time_t* accessed,
                        std::time_t* written) {
    struct stat st {};
    if (handle == nullptr || fstat(handle->fd, &st) != 0) {
        return false;
    }
    if (created != nullptr) {
        *created = st.st_ctim.tv_sec;
    }
    if (accessed != nullptr) {
        *accessed = st.st_atim.tv_sec;
    }
    if (written != nullptr) {
        *written = st.st_mtim.tv_sec;
    }
    return true;
}

bool fshSetFileTimesRaw(FSH_HANDLE handle, const std::time_t* /*created*/, const std::time_t* accessed,
                        const std::time_t* written) {
    if (handle == nullptr) {
        return false;
    }
    timespec times[2];
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_nsec = UTIME_OMIT;
    if (accessed != nullptr) {
        times[0].tv_sec = *accessed;
        times[0].tv_nsec = 0;
    }
    if (written != nullptr) {
        times[1].tv_sec = *written;
        times[1].tv_nsec = 0;
    }
    return futimens(handle->fd, times) == 0;
}

void fshFileTimeToCalendar(std::time_t fileTime, CalendarTime& out) {
    out.fromSeconds(static_cast<long>(fileTime));
    out.milliseconds = 0;
}

void fshCalendarToFileTime(const CalendarTime& time, std::time_t& out) {
    out = static_cast<std::time_t>(time.toSeconds());
}

bool fshGetFileTimes(FSH_HANDLE handle, CalendarTime* created, CalendarTime* accessed,
                     CalendarTime* written) {
    std::time_t c = 0;
    std::time_t a = 0;
    std::time_t w = 0;
    if (!fshGetFileTimesRaw(handle, &c, &a, &w)) {
        return false;
    }
    if (created != nullptr) {
        fshFileTimeToCalendar(c, *created);
    }
    if (accessed != nullptr) {
        fshFileTimeToCalendar(a, *accessed);
    }
    if (written != nullptr) {
        fshFileTimeToCalendar(w, *written);
    }
    return true;
}

bool fshSetFileTimes(FSH_HANDLE handle, const CalendarTime* created, const CalendarTime* accessed,
                     const CalendarTime* written) {
    std::time_t c = 0;
    std::time_t a = 0;
    std::time_t w = 0;
    if (created != nullptr) {
        fshCalendarToFileTime(*created, c);
    }
    if (accessed != nullptr) {
        fshCalendarToFileTime(*accessed, a);
    }
    if (written != nullptr) {
        fshCalendarToFileTime(*written, w);
    }
    return fshSetFileTimesRaw(handle, created != nullptr ? &c : nullptr, accessed != nullptr ? &a : nullptr,
                              written != nullptr ? &w : nullptr);
}

bool fshFindEntries(const char* pattern, std::vector<FshEntry>& out) {
    out.clear();
    std::string folder;
    std::string wildcard;
    const std::string given = pattern == nullptr ? "" : pattern;
    splitPattern(given.empty() ? std::string("*") : fshNativePath(given.c_str()), folder, wildcard);
    // The last part may already have been resolved to an existing name of another case;
    // matching ignores case anyway.
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return false;
    }
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir)) {
        if (fnmatch(wildcard.c_str(), entry->d_name, FNM_CASEFOLD | FNM_PERIOD) == 0 ||
            (wildcard == "*" && entry->d_name[0] == '.')) {
            names.emplace_back(entry->d_name);
        }
    }
    closedir(dir);
    for (const auto& name : names) {
        struct stat st {};
        const std::string full = folder == "/" ? "/" + name : folder + "/" + name;
        if (stat(full.c_str(), &st) != 0) {
            continue;
        }
        FshEntry entry;
        entry.name = name;
        entry.attributes = attributesOf(name, st);
        entry.size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::int64_t>(st.st_size);
        entry.lastWrite = st.st_mtim.tv_sec;
        out.push_back(entry);
    }
    return !out.empty();
}

void fshFormatFileEntry(const FshEntry& entry, std::string& out, bool withDate, bool withTime) {
    out = entry.name;
    std::tm local{};
    localtime_r(&entry.lastWrite, &local);
    char text[32];
    if (withDate) {
        std::snprintf(text, sizeof text, "\t%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                      local.tm_mday);
        out += text;
    }
    if (withTime) {
        std::snprintf(text, sizeof text, "\t%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
        out += text;
    }
}

bool fshCountFiles(std::int32_t& counter, const char* pattern, std::uint16_t mask) {
    std::vector<FshEntry> entries;
    if (!fshFindEntries(pattern, entries)) {
        return false;
    }
    for (const auto& entry : entries) {
        if ((entry.attributes & FSH_ATTR_DIRECTORY) == 0 && (entry.attributes & ~mask) == 0) {
            ++counter;
        }
    }
    return true;
}

bool fshDiskLabel(int diskKind, std::string& out) {
    if (diskKind < 0 || diskKind > 4) {
        return false;
    }
    std::lock_guard<std::mutex> lock(g_labelMutex);
    out = g_labels[diskKind];
    return true;
}

bool fshSetDiskLabel(int diskKind, const char* text) {
    if (diskKind < 0 || diskKind > 4 || text == nullptr) {
        return false;
    }
    std::lock_guard<std::mutex> lock(g_labelMutex);
    g_labels[diskKind] = text;
    return true;
}

bool fshSerialNumberText(int, std::string& out) {
    out = "01234567890123456789";
    return true;
}

bool fshSwitch() {
    return g_switch;
}
void fshSetSwitch(bool on) {
    g_switch = on;
}
