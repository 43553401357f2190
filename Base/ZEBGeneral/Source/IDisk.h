#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Include/ZEBList.h"
#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBGeneral/Source/ZEBFileInfo.h"

class ZEBText;

namespace zeb::hw {
class IFileShell;
class IFormatProgress;
class IOsShell;
} // namespace zeb::hw

// The framework's disk handler: every operation on folders and files other than reading
// and writing content. RAM-disk descriptors go to the RAM disk, the rest to the file-shell
// facade. Changes to a disk that is missing or write-protected are refused. A name that
// would leave the disk's folder is refused where the path is built (see ZEBFileInfo).
class IDisk {
public:
    // Null shells take the process-wide ones.
    explicit IDisk(zeb::hw::IFileShell* fileShell = nullptr, zeb::hw::IOsShell* osShell = nullptr);
    virtual ~IDisk() = default;

    virtual bool createDirectory(const ZEBFileInfo& info, bool withParents);
    virtual bool isDirectory(const ZEBFileInfo& info);
    virtual bool listNames(const ZEBFileInfo& info, ZEBList<ZEBString>& out, bool withDate, bool withTime,
                           bool sorted);
    virtual bool listFileData(const ZEBFileInfo& info, ZEBList<ZEBFileData>& out);
    virtual bool isDiskAvailable(const ZEBFileInfo& info);
    virtual bool countFiles(std::int32_t& count, const ZEBFileInfo& info, const ZEBString& pattern);
    virtual bool totalSize(const ZEBFileInfo& info, std::int32_t& bytes, std::int32_t& allocated,
                           bool recursive);
    virtual bool diskSizeMB(const ZEBFileInfo& info, double& out);
    virtual bool diskFreeMB(const ZEBFileInfo& info, double& out);
    virtual bool allocatedSize(const ZEBFileInfo& info, std::int32_t size, std::int32_t& out);
    virtual bool writeProtection();
    virtual void setWriteProtection(bool on);
    virtual bool isDiskWritable(DiskPath path);
    virtual bool remove(const ZEBFileInfo& info);
    virtual bool removeDirectory(const ZEBFileInfo& info, bool recursive, bool clearReadOnly);
    virtual bool setReadOnlyTree(const ZEBFileInfo& info, bool readOnly, bool recursive);
    virtual bool listNamesRecursive(const ZEBFileInfo& info, ZEBList<ZEBString>& out, bool withDate,
                                    bool withTime, bool sorted);
    virtual bool listDescriptorsRecursive(const ZEBFileInfo& info, ZEBList<ZEBFileInfo>& out, bool withDate,
                                          bool withTime, bool sorted);
    virtual bool listFileDataRecursive(const ZEBFileInfo& info, ZEBList<ZEBFileData>& out);
    // The descriptor itself, then every folder below it, depth first.
    virtual bool listDirectories(const ZEBFileInfo& info, ZEBList<ZEBFileInfo>& out);

    // The process-wide transfer flag that the CAN file transfer tests; the console clears it
    // before CAN logs go to files.
    static void setTransferFlag(bool on);
    static bool transferFlag();

    bool isReadOnly(const ZEBFileInfo& info);
    bool setReadOnly(const ZEBFileInfo& info, bool readOnly);
    bool rename(const ZEBFileInfo& from, const ZEBFileInfo& to);
    bool exists(const ZEBFileInfo& info);
    bool listDirectory(const ZEBFileInfo& info, ZEBText& out, bool withDate, bool withTime);
    bool copyDirectory(const ZEBFileInfo& from, const ZEBFileInfo& to);
    // -1 for anything but A..Z and for "C"; otherwise the file shell's result 0..5.
    int formatDrive(char letter, zeb::hw::IFormatProgress* progress);
    int formatDisk(DiskPath path, zeb::hw::IFormatProgress* progress);

private:
    // Asserts and gives false for types other than disk and RAM, and for RAM when not allowed.
    bool checkType(const ZEBFileInfo& info, bool ramAllowed);
    // Asserts and gives false when the disk may not be changed.
    bool checkWritable(DiskPath path);
    bool diskAvailable(DiskPath path);
    // Entries of one folder pattern in every folder below the start, named by their folder.
    void collectRecursive(const ZEBFileInfo& info, ZEBList<ZEBFileData>& out);
    static ZEBString joinName(const ZEBString& folder, const ZEBString& name);
    // Hands every entry of a disk folder but "." and ".." to visit, which returns false to stop
    // with false. False when the folder has no path; true, visiting nothing, when it cannot be
    // listed.
    template <class Visit> bool forEachEntry(const ZEBFileInfo& folder, Visit visit);

    zeb::hw::IFileShell* m_fileShell;
    zeb::hw::IOsShell* m_osShell;
};
