#include "Base/ZEBGeneral/Source/ZEBRamFile.h"

#include <cstring>
#include <ctime>
#include <string>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBGeneral/Source/RamDisk.h"

namespace {
ZEBString ramName(const char* name) {
    ZEBString result(name != nullptr ? name : "");
    result.makeUpper();
    std::int32_t pos = 0;
    if (!result.findChar('.', 0, pos)) {
        result.append(".");
    }
    return result;
}

// Hands use() the file's own handle, or one opened for it alone and closed after; false, with
// the name reported, when the file cannot be opened.
template <class Use> bool withHandle(int own, const char* name, Use use) {
    int handle = own;
    if (handle < 0) {
        handle = RamDisk::instance().open(name, FM_READ_TEXT);
        if (handle < 0) {
            ZEB_ASSERT_FORMAT("%s", name);
            return false;
        }
    }
    use(handle);
    if (handle != own) {
        RamDisk::instance().close(handle);
    }
    return true;
}
} // namespace

ZEBRamFile::ZEBRamFile(const char* name)
    : ZEBFile(ZEBFileInfo(FT_RAM, DP_NONE, ramName(name), FF_ST, false)) {}

ZEBRamFile::~ZEBRamFile() {
    close();
}

void ZEBRamFile::setName(const char* name) {
    if (m_handle >= 0) {
        ZEB_ASSERT_FAILED();
        return;
    }
    m_info.setName(ramName(name), false);
}

bool ZEBRamFile::requireMode(std::initializer_list<int> modes) const {
    if (m_handle >= 0) {
        for (int mode : modes) {
            if (m_mode == mode) {
                return true;
            }
        }
    }
    ZEB_ASSERT_FAILED();
    return false;
}

bool ZEBRamFile::open(int mode) {
    if (mode == FM_READ_WRITE_TEXT || mode == FM_READ_WRITE_BINARY) {
        ZEB_ASSERT_VALUE(mode);
        return false;
    }
    if (m_handle >= 0) {
        ZEB_ASSERT_FAILED();
        return false;
    }
    m_handle = RamDisk::instance().open(m_info.name().text(), mode);
    if (m_handle < 0) {
        return false;
    }
    m_mode = mode;
    return true;
}

void ZEBRamFile::close() {
    if (m_handle >= 0) {
        RamDisk::instance().close(m_handle);
        m_handle = -1;
    }
    m_mode = FM_CLOSED;
}

int ZEBRamFile::close(int& error) {
    close();
    error = 0;
    return 0;
}

bool ZEBRamFile::remove() {
    return RamDisk::instance().remove(m_info.name().text());
}

bool ZEBRamFile::readLine(ZEBString& line, bool keepNewline) {
    line.clear();
    if (!requireMode({FM_READ_TEXT})) {
        return false;
    }
    std::string text;
    const bool ok = RamDisk::instance().readLine(m_handle, text, keepNewline);
    line = text.c_str();
    return ok;
}

bool ZEBRamFile::readLine(char* buffer, int size, bool keepNewline) {
    return requireMode({FM_READ_TEXT}) && RamDisk::instance().readLine(m_handle, buffer, size, keepNewline);
}

bool ZEBRamFile::readChar(int& c) {
    if (!requireMode({FM_READ_TEXT, FM_READ_BINARY})) {
        return false;
    }
    const int byte = RamDisk::instance().readChar(m_handle);
    if (byte < 0) {
        return false;
    }
    c = byte;
    return true;
}

bool ZEBRamFile::writeText(const char* text, bool newline) {
    return requireMode({FM_WRITE_TEXT, FM_APPEND_TEXT}) &&
           RamDisk::instance().writeText(m_handle, text, newline);
}

bool ZEBRamFile::writeLine(const ZEBString& text, bool newline) {
    return writeText(text.text(), newline);
}

bool ZEBRamFile::writeChar(int c) {
    return requireMode({FM_WRITE_TEXT, FM_APPEND_TEXT, FM_WRITE_BINARY, FM_APPEND_BINARY}) &&
           RamDisk::instance().writeChar(m_handle, c);
}

int ZEBRamFile::writeBlock(const void* data, int size, int count) {
    if (!requireMode({FM_WRITE_BINARY, FM_APPEND_BINARY}) || size <= 0) {
        return 0;
    }
    return RamDisk::instance().writeBlock(m_handle, data, size, count) / size;
}

int ZEBRamFile::readBlock(void* data, int size, int count) {
    if (!requireMode({FM_READ_BINARY}) || size <= 0) {
        return 0;
    }
    return RamDisk::instance().readBlock(m_handle, data, size, count) / size;
}

// The bytes of a text file, for the wide-text encoding on top.
int ZEBRamFile::writeRaw(const char* data, int length) {
    return m_handle >= 0 ? RamDisk::instance().writeBlock(m_handle, data, 1, length) : 0;
}

int ZEBRamFile::readRaw(char* buffer, int length) {
    return m_handle >= 0 ? RamDisk::instance().readBlock(m_handle, buffer, 1, length) : 0;
}

int ZEBRamFile::size() {
    int bytes = 0;
    withHandle(m_handle, m_info.name().text(), [&](int handle) { bytes = RamDisk::instance().size(handle); });
    return bytes;
}

bool ZEBRamFile::getFileTime(CalendarTime& created, CalendarTime& accessed, CalendarTime& written) {
    std::time_t c = 0;
    std::time_t a = 0;
    std::time_t w = 0;
    if (!withHandle(m_handle, m_info.name().text(),
                    [&](int handle) { RamDisk::instance().getFileTimes(handle, &c, &a, &w); })) {
        return false;
    }
    created.fromSeconds(static_cast<long>(c));
    accessed.fromSeconds(static_cast<long>(a));
    written.fromSeconds(static_cast<long>(w));
    return true;
}

bool ZEBRamFile::setFileTime(const CalendarTime& created, const CalendarTime& accessed,
                             const CalendarTime& written) {
    const std::time_t c = created.toSeconds();
    const std::time_t a = accessed.toSeconds();
    const std::time_t w = written.toSeconds();
    return withHandle(m_handle, m_info.name().text(),
                      [&](int handle) { RamDisk::instance().setFileTimes(handle, &c, &a, &w); });
}
