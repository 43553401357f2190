#pragma once

#include <cstdint>

#include "Base/Hw/Posix/file_shell_posix.h"
#include "Base/ZEBBasic/Include/ZEBList.h"
#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBGeneral/Source/ZEBFileInfo.h"

class ZEBText;

namespace zeb::hw {

// Progress shown while a disk is formatted.
class IFormatProgress {
public:
    virtual ~IFormatProgress() = default;
    virtual void setValue(int percent) = 0;
    virtual void update() = 0;
};

// The framework's file-system facade: each operation forwards to the node's file shell.
class IFileShell {
public:
    virtual ~IFileShell() = default;
    virtual bool listFileData(ZEBList<ZEBFileData>& out, const char* pattern, std::uint16_t mask) = 0;
    virtual bool listNames(ZEBList<ZEBString>& out, const char* pattern, bool withDate, bool withTime,
                           bool sorted) = 0;
    virtual bool listDirectory(ZEBText& out, const char* pattern, bool withDate, bool withTime) = 0;
    virtual std::int32_t roundToAllocationUnit(const char* path, std::int32_t size) = 0;
    virtual bool diskSizeMB(const char* path, double& out) = 0;
    virtual bool diskFreeMB(const char* path, double& out) = 0;
    virtual bool deleteFile(const char* path) = 0;
    virtual bool renameFile(const char* from, const char* to) = 0;
    virtual bool makeDirectory(const char* path) = 0;
    virtual bool removeDirectory(const char* path, bool recursive) = 0;
    virtual std::uint16_t getAttributes(const char* path) = 0;
    virtual bool setAttributes(const char* path, std::uint16_t attributes) = 0;
    virtual bool isDirectory(const char* path) = 0;
    virtual bool exists(const char* path) = 0;
    virtual bool countFiles(std::int32_t& count, const char* pattern, std::uint16_t mask) = 0;
    virtual bool listSubdirectories(ZEBList<ZEBFileData>& out, const char* pattern, std::uint16_t mask) = 0;
    // A PC does not format media: the progress runs through 10..100 and the result is 2.
    virtual int formatDisk(int diskKind, IFormatProgress* progress) = 0;
    virtual int changeDirectory(const char* path) = 0;
    virtual bool currentDirectory(ZEBString& out) = 0;
    virtual std::int32_t fileSize(FSH_HANDLE handle) = 0;
    virtual std::int32_t streamFileSize(std::FILE* stream) = 0;
    virtual bool serialNumberText(int unused, ZEBString& out) = 0;
    virtual bool diskLabel(int diskKind, ZEBString& out) = 0;
    virtual bool setDiskLabel(int diskKind, const char* text) = 0;
    virtual FSH_HANDLE openFile(const char* path, int mode) = 0;
    virtual bool closeFile(FSH_HANDLE handle) = 0;
    virtual std::int32_t writeFile(FSH_HANDLE handle, const void* data, std::int32_t count) = 0;
    virtual std::int32_t readFile(FSH_HANDLE handle, void* buffer, std::int32_t count) = 0;
    virtual bool getFileTimes(FSH_HANDLE handle, CalendarTime* created, CalendarTime* accessed,
                              CalendarTime* written) = 0;
    virtual bool setFileTimes(FSH_HANDLE handle, const CalendarTime* created, const CalendarTime* accessed,
                              const CalendarTime* written) = 0;
};

class FileShell : public IFileShell {
public:
    static FileShell& instance();

    bool listFileData(ZEBList<ZEBFileData>& out, const char* pattern, std::uint16_t mask) override;
    bool listNames(ZEBList<ZEBString>& out, const char* pattern, bool withDate, bool withTime,
                   bool sorted) override;
    bool listDirectory(ZEBText& out, const char* pattern, bool withDate, bool withTime) override;
    std::int32_t roundToAllocationUnit(const char* path, std::int32_t size) override {
        return fshRoundToAllocationUnit(path, size);
    }
    bool diskSizeMB(const char* path, double& out) override { return fshDiskSizeMB(path, out); }
    bool diskFreeMB(const char* path, double& out) override { return fshDiskFreeMB(path, out); }
    bool deleteFile(const char* path) override { return fshDeleteFile(path); }
    bool renameFile(const char* from, const char* to) override { return fshRenameFile(from, to); }
    bool makeDirectory(const char* path) override { return fshMakeDirectory(path); }
    bool removeDirectory(const char* path, bool recursive) override {
        return fshRemoveDirectory(path, recursive);
    }
    std::uint16_t getAttributes(const char* path) override { return fshGetAttributes(path); }
    bool setAttributes(const char* path, std::uint16_t attributes) override {
        return fshSetAttributes(path, attributes);
    }
    bool isDirectory(const char* path) override { return fshIsDirectory(path); }
    bool exists(const char* path) override { return fshExists(path); }
    bool countFiles(std::int32_t& count, const char* pattern, std::uint16_t mask) override {
        return fshCountFiles(count, pattern, mask);
    }
    bool listSubdirectories(ZEBList<ZEBFileData>& out, const char* pattern, std::uint16_t mask) override;

    int formatDisk(int diskKind, IFormatProgress* progress) override;
    int changeDirectory(const char* path) override { return fshChangeDirectory(path); }
    bool currentDirectory(ZEBString& out) override;
    std::int32_t fileSize(FSH_HANDLE handle) override { return fshFileSize(handle); }
    std::int32_t streamFileSize(std::FILE* stream) override { return fshStreamFileSize(stream); }
    bool serialNumberText(int unused, ZEBString& out) override;
    bool diskLabel(int diskKind, ZEBString& out) override;
    bool setDiskLabel(int diskKind, const char* text) override { return fshSetDiskLabel(diskKind, text); }
    FSH_HANDLE openFile(const char* path, int mode) override { return fshOpenFile(path, mode); }
    bool closeFile(FSH_HANDLE handle) override { return fshCloseFile(handle); }
    std::int32_t writeFile(FSH_HANDLE handle, const void* data, std::int32_t count) override {
        return fshWriteFile(handle, data, count);
    }
    std::int32_t readFile(FSH_HANDLE handle, void* buffer, std::int32_t count) override {
        return fshReadFile(handle, buffer, count);
    }
    bool getFileTimes(FSH_HANDLE handle, CalendarTime* created, CalendarTime* accessed,
                      CalendarTime* written) override {
        return fshGetFileTimes(handle, created, accessed, written);
    }
    bool setFileTimes(FSH_HANDLE handle, const CalendarTime* created, const CalendarTime* accessed,
                      const CalendarTime* written) override {
        return fshSetFileTimes(handle, created, accessed, written);
    }

    static void toFileData(const FshEntry& entry, ZEBFileData& out);
};

} // namespace zeb::hw
