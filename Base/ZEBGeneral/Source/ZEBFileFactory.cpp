#include "Base/ZEBGeneral/Source/ZEBFileFactory.h"

std::shared_ptr<ZEBFile> ZEBFileFactory::createFile(const ZEBFileInfo& info) {
    if (info.medium() != FT_DISK) {
        if (info.format() == FF_UC) {
            return std::make_shared<ZEBRamFileUC>(info.name().text());
        }
        return std::make_shared<ZEBRamFile>(info.name().text());
    }
    if (info.format() == FF_UC) {
        return std::make_shared<ZEBDiskFileUC>(info, std::make_shared<IDisk>());
    }
    return std::make_shared<ZEBDiskFile>(info, std::make_shared<IDisk>());
}

FileAccessor::FileAccessor()
    : m_disk(ZEBFileInfo()), m_diskUC(ZEBFileInfo()), m_ram(""), m_ramUC(""), m_inUse(&m_disk) {}

void FileAccessor::open(const ZEBFileInfo& info) {
    if (info.medium() != FT_DISK) {
        ZEBRamFile& file = info.format() == FF_UC ? static_cast<ZEBRamFile&>(m_ramUC) : m_ram;
        file.setName(info.name().text());
        m_inUse = &file;
        return;
    }
    ZEBDiskFile& file = info.format() == FF_UC ? static_cast<ZEBDiskFile&>(m_diskUC) : m_disk;
    file.setInfo(info);
    m_inUse = &file;
}
