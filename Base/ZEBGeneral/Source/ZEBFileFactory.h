#pragma once

#include <memory>

#include "Base/ZEBGeneral/Source/ZEBDiskFileUC.h"

class IZEBFileFactory {
public:
    virtual ~IZEBFileFactory() = default;
    virtual std::shared_ptr<ZEBFile> createFile(const ZEBFileInfo& info) = 0;
};

// Picks the file class a descriptor asks for: RAM or disk, wide (format UC) or 8-bit.
class ZEBFileFactory : public IZEBFileFactory {
public:
    std::shared_ptr<ZEBFile> createFile(const ZEBFileInfo& info) override;
};

// One file object of each kind; open() binds the one a descriptor asks for.
class FileAccessor {
public:
    FileAccessor();
    void open(const ZEBFileInfo& info);
    ZEBFile& file() { return *m_inUse; }

private:
    ZEBDiskFile m_disk;
    ZEBDiskFileUC m_diskUC;
    ZEBRamFile m_ram;
    ZEBRamFileUC m_ramUC;
    ZEBFile* m_inUse;
};
