#include "Base/ZEBGeneral/Source/ZEBDiskFileUC.h"

#include "Base/ZEBBasic/Source/AssertHandler.h"

namespace {

// The opening sequence shared by the wide files: text modes detect or prepare the
// encoding, binary modes open plainly.
template <class File, class Base> bool openWide(File& file, int mode) {
    switch (mode) {
    case FM_READ_TEXT:
        if (!file.Base::open(mode)) {
            return false;
        }
        file.detectEncoding(file.info());
        return true;
    case FM_WRITE_TEXT:
        if (!file.Base::open(mode)) {
            return false;
        }
        file.prepareForWriting(file.info(), true);
        return true;
    case FM_APPEND_TEXT: {
        bool existing = false;
        if (file.Base::open(FM_READ_TEXT)) {
            file.detectEncoding(file.info());
            file.Base::close();
            existing = true;
        }
        if (!file.Base::open(FM_APPEND_TEXT)) {
            return false;
        }
        file.prepareForWriting(file.info(), !existing);
        return true;
    }
    case FM_READ_BINARY:
    case FM_WRITE_BINARY:
    case FM_APPEND_BINARY:
        return file.Base::open(mode);
    default:
        ZEB_ASSERT_VALUE(mode);
        return false;
    }
}

} // namespace

ZEBDiskFileUC::ZEBDiskFileUC(const ZEBFileInfo& info, std::shared_ptr<IDisk> disk)
    : ZEBUnicodeFile(info, std::move(disk)) {
    bind(this);
}

bool ZEBDiskFileUC::open(int mode) {
    return openWide<ZEBDiskFileUC, ZEBDiskFile>(*this, mode);
}

ZEBRamFileUC::ZEBRamFileUC(const char* name, ZEBFileFormat format) : ZEBUnicodeFile(name) {
    m_info.setFormat(format);
    bind(this);
}

bool ZEBRamFileUC::open(int mode) {
    return openWide<ZEBRamFileUC, ZEBRamFile>(*this, mode);
}
