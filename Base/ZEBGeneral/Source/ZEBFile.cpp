#include "Base/ZEBGeneral/Source/ZEBFile.h"

#include "Base/ZEBBasic/Source/Crc32.h"

ZEBFile::ZEBFile(const ZEBFileInfo& info) : m_info(info) {}

int ZEBFile::size() {
    return 0;
}

bool ZEBFile::getFileTime(CalendarTime&, CalendarTime&, CalendarTime&) {
    return false;
}

bool ZEBFile::setFileTime(const CalendarTime&, const CalendarTime&, const CalendarTime&) {
    return false;
}

std::uint32_t ZEBFile::checksum() {
    if (isOpen()) {
        close();
    }
    if (!open(FM_READ_BINARY)) {
        return 0;
    }
    Crc32 crc;
    unsigned char buffer[512];
    while (true) {
        const int n = readBlock(buffer, 1, 512);
        if (n <= 0) {
            break;
        }
        crc.update(buffer, static_cast<unsigned long>(n));
    }
    close();
    return crc.result();
}

void ZEBFile::check(FileCheck& out) {
    out.checksum = 0;
    out.size = 0;
    if (!open(FM_READ_BINARY)) {
        return;
    }
    close();
    out.checksum = checksum();
    out.size = size();
}
