#include "Base/ZEBGeneral/Source/file/FileCopy.h"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "Base/Hw/Posix/OsShell.h"
#include "Base/Hw/Posix/file_shell_posix.h"
#include "Base/ZEBGeneral/Source/DbLinearScaling.h"
#include "Base/ZEBGeneral/Source/ZEBFile.h"
#include "Base/ZEBGeneral/Source/file/SafeFileName.h"

namespace {
constexpr int kBlockSize = 512;
std::mutex s_copyMutex;
std::atomic<int> s_writeThrottle{0};

// The host file a disk file names; empty for other media and names that leave their disk.
std::string hostFile(const ZEBFile& file) {
    const ZEBFileInfo& info = file.info();
    ZEBString path;
    if (!info.isDisk() || *zeb::file::confinementError(info.name().text()) != '\0' ||
        !info.fullPath(path, true)) {
        return std::string();
    }
    return fshNativePath(path.text());
}

// Opening the destination for writing empties it: were it the source, the copy would
// destroy the very bytes it is to copy.
bool isSameFile(const ZEBFile& destination, const ZEBFile& source) {
    if (&destination == &source) {
        return true;
    }
    const std::string to = hostFile(destination);
    const std::string from = hostFile(source);
    std::error_code error;
    return !to.empty() && !from.empty() && std::filesystem::equivalent(to, from, error);
}

bool copyLocked(ZEBFile& destination, ZEBFile& source, IDbLinearScaling* progress) {
    if (isSameFile(destination, source)) {
        return false;
    }
    destination.close();
    if (!source.open(FM_READ_BINARY)) {
        return false;
    }
    if (!destination.open(FM_WRITE_BINARY)) {
        source.close();
        return false;
    }
    char block[kBlockSize];
    long total = 0;
    int writes = 0;
    bool failed = false;
    const int throttle = s_writeThrottle.load();
    while (true) {
        const int got = source.readBlock(block, 1, kBlockSize);
        if (got < 0) {
            failed = true;
            break;
        }
        if (got == 0) {
            break;
        }
        if (destination.writeBlock(block, 1, got) != got) {
            failed = true;
            break;
        }
        total += got;
        if (progress != nullptr) {
            progress->setValue(static_cast<double>(total));
        }
        if (throttle > 0 && ++writes % throttle == 0) {
            oshSleep(1);
        }
    }
    int error = 0;
    destination.close(error);
    failed = failed || error != 0;
    source.close();
    if (failed) {
        destination.remove();
        return false;
    }
    if (progress != nullptr) {
        progress->setValue(static_cast<double>(total));
    }
    CalendarTime created;
    CalendarTime accessed;
    CalendarTime written;
    if (source.getFileTime(created, accessed, written)) {
        destination.setFileTime(created, accessed, written);
    }
    return true;
}
} // namespace

bool copyFile(ZEBFile& destination, ZEBFile& source, IDbLinearScaling* progress, bool lock) {
    if (!lock) {
        return copyLocked(destination, source, progress);
    }
    std::lock_guard<std::mutex> guard(s_copyMutex);
    return copyLocked(destination, source, progress);
}

bool copyFile(ZEBFile& destination, ZEBFile& source, bool lock) {
    return copyFile(destination, source, nullptr, lock);
}

bool canOpenForReading(ZEBFile& file) {
    if (!file.open(FM_READ_BINARY)) {
        return false;
    }
    file.close();
    return true;
}

void setFileCopyWriteThrottle(int writes) {
    s_writeThrottle.store(writes);
}
