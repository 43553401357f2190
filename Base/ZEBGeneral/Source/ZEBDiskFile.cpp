#include "Base/ZEBGeneral/Source/ZEBDiskFile.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/GZipLib.h"

namespace {
std::atomic<int> s_defaultReadYield{0};
std::atomic<int> s_defaultWriteYield{0};

// Compresses source into target, or expands it there; both must be disk files.
bool gzipBetween(const ZEBFileInfo& source, const ZEBFileInfo& target, bool compress) {
    if (!source.isDisk() || !target.isDisk()) {
        ZEB_ASSERT_FAILED();
        return false;
    }
    ZEBString sourcePath;
    ZEBString targetPath;
    if (!source.fullPath(sourcePath, false) || !target.fullPath(targetPath, false)) {
        return false;
    }
    const std::string from = fshNativePath(sourcePath.text());
    const std::string to = fshNativePath(targetPath.text());
    GZip zip(6);
    return compress ? zip.compress(from.c_str(), to.c_str()) : zip.expand(from.c_str(), to.c_str());
}
} // namespace

void ZEBDiskFile::setDefaultYieldIntervals(int readInterval, int writeInterval) {
    s_defaultReadYield = readInterval;
    s_defaultWriteYield = writeInterval;
}

ZEBDiskFile::ZEBDiskFile(const ZEBFileInfo& info, std::shared_ptr<IDisk> disk)
    : ZEBFile(info), m_buffer(this, kStagingSize),
      m_disk(disk != nullptr ? std::move(disk) : std::make_shared<IDisk>()), m_readYield(s_defaultReadYield),
      m_writeYield(s_defaultWriteYield) {}

ZEBDiskFile::~ZEBDiskFile() {
    if (m_handle != nullptr) {
        m_buffer.end();
        fshCloseFile(m_handle);
        m_handle = nullptr;
    }
}

bool ZEBDiskFile::open(int mode) {
    if (m_handle != nullptr) {
        ZEB_ASSERT_FAILED();
        return false;
    }
    switch (mode) {
    case FM_READ_TEXT:
    case FM_READ_BINARY:
        break;
    case FM_WRITE_TEXT:
    case FM_APPEND_TEXT:
    case FM_WRITE_BINARY:
    case FM_APPEND_BINARY:
        if (!m_disk->isDiskWritable(m_info.diskPath())) {
            ZEB_ASSERT_FAILED();
            return false;
        }
        break;
    default:
        ZEB_ASSERT_VALUE(mode);
        return false;
    }
    ZEBString path;
    if (!m_info.fullPath(path, false)) {
        return false;
    }
    m_handle = fshOpenFile(path.text(), mode);
    if (m_handle == nullptr) {
        return false;
    }
    m_mode = mode;
    m_pending.clear();
    m_linesWritten = 0;
    if (mode == FM_READ_TEXT || mode == FM_READ_BINARY) {
        m_buffer.beginRead();
    } else {
        m_buffer.beginWrite();
    }
    return true;
}

void ZEBDiskFile::close() {
    int error = 0;
    close(error);
}

int ZEBDiskFile::close(int& error) {
    error = 0;
    if (m_handle == nullptr) {
        return 0;
    }
    long flushError = 0;
    m_buffer.end(flushError);
    if (flushError != 0) {
        error = -6;
    }
    fshCloseFile(m_handle);
    m_handle = nullptr;
    m_mode = FM_CLOSED;
    m_pending.clear();
    return error;
}

int ZEBDiskFile::writeRaw(const char* data, int length) {
    return fshWriteFile(m_handle, data, length);
}

int ZEBDiskFile::readRaw(char* buffer, int length) {
    return fshReadFile(m_handle, buffer, length);
}

long ZEBDiskFile::bufferedWrite(const void* data, long length) {
    return m_buffer.write(data, length);
}

long ZEBDiskFile::bufferedRead(void* data, long length) {
    return m_buffer.read(data, length);
}

int ZEBDiskFile::writeBlock(const void* data, int size, int count) {
    if (m_handle == nullptr || (m_mode != FM_WRITE_BINARY && m_mode != FM_APPEND_BINARY) || size <= 0 ||
        count <= 0) {
        ZEB_ASSERT_FAILED();
        return 0;
    }
    return static_cast<int>(bufferedWrite(data, static_cast<long>(size) * count) / size);
}

int ZEBDiskFile::readBlock(void* data, int size, int count) {
    if (m_handle == nullptr || m_mode != FM_READ_BINARY || size <= 0 || count <= 0) {
        ZEB_ASSERT_FAILED();
        return 0;
    }
    return static_cast<int>(bufferedRead(data, static_cast<long>(size) * count) / size);
}

bool ZEBDiskFile::remove() {
    ZEBString path;
    return m_info.fullPath(path, false) && fshDeleteFile(path.text());
}

bool ZEBDiskFile::readLine(ZEBString& line, bool keepNewline) {
    line.clear();
    if (m_handle == nullptr || m_mode != FM_READ_TEXT) {
        ZEB_ASSERT_FAILED();
        return false;
    }
    while (true) {
        const auto newline = m_pending.find('\n');
        if (newline != std::string::npos) {
            std::string text = m_pending.substr(0, newline);
            m_pending.erase(0, newline + 1);
            if (!text.empty() && text.back() == '\r') {
                text.pop_back();
            }
            if (keepNewline) {
                text.push_back('\n');
            }
            line = text.c_str();
            return true;
        }
        char piece[512];
        const long got = bufferedRead(piece, sizeof piece);
        if (got <= 0) {
            if (m_pending.empty()) {
                return false;
            }
            std::string text;
            text.swap(m_pending);
            if (!text.empty() && text.back() == '\r') {
                text.pop_back();
            }
            line = text.c_str();
            return true;
        }
        m_pending.append(piece, static_cast<std::size_t>(got));
    }
}

bool ZEBDiskFile::readLine(char* buffer, int size, bool keepNewline) {
    ZEBString line;
    if (buffer == nullptr || size <= 0 || !readLine(line, keepNewline)) {
        return false;
    }
    if (line.length() >= size) {
        ZEB_ASSERT_FAILED();
        return false;
    }
    std::memcpy(buffer, line.text(), static_cast<std::size_t>(line.length()) + 1);
    return true;
}

bool ZEBDiskFile::readChar(int& c) {
    if (m_handle == nullptr || (m_mode != FM_READ_TEXT && m_mode != FM_READ_BINARY)) {
        ZEB_ASSERT_FAILED();
        return false;
    }
    if (!m_pending.empty()) {
        c = static_cast<unsigned char>(m_pending[0]);
        m_pending.erase(0, 1);
        return true;
    }
    unsigned char byte = 0;
    if (bufferedRead(&byte, 1) != 1) {
        return false;
    }
    c = byte;
    return true;
}

bool ZEBDiskFile::writeText(const char* text, bool newline) {
    if (m_handle == nullptr || (m_mode != FM_WRITE_TEXT && m_mode != FM_APPEND_TEXT)) {
        ZEB_ASSERT_FAILED();
        return false;
    }
    const long length = text != nullptr ? static_cast<long>(std::strlen(text)) : 0;
    if (length > 0 && bufferedWrite(text, length) < length) {
        return false;
    }
    if (newline) {
        if (bufferedWrite("\r\n", 2) < 2) {
            return false;
        }
        if (m_writeYield > 0 && ++m_linesWritten % m_writeYield == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return true;
}

bool ZEBDiskFile::writeLine(const ZEBString& text, bool newline) {
    return writeText(text.text(), newline);
}

bool ZEBDiskFile::writeChar(int c) {
    if (m_handle == nullptr || m_mode == FM_READ_TEXT || m_mode == FM_READ_BINARY || m_mode == FM_CLOSED) {
        ZEB_ASSERT_FAILED();
        return false;
    }
    const char byte = static_cast<char>(c);
    return bufferedWrite(&byte, 1) == 1;
}

bool ZEBDiskFile::openForQuery(bool& openedHere) {
    openedHere = false;
    if (m_handle != nullptr) {
        return true;
    }
    ZEBString path;
    if (!m_info.fullPath(path, false)) {
        return false;
    }
    m_handle = fshOpenFile(path.text(), FM_READ_BINARY);
    if (m_handle == nullptr) {
        ZEBString base;
        m_info.baseName(base);
        ZEB_ASSERT_FORMAT("%s", base.text());
        return false;
    }
    openedHere = true;
    return true;
}

int ZEBDiskFile::size() {
    bool openedHere = false;
    if (!openForQuery(openedHere)) {
        return 0;
    }
    if (!openedHere) {
        m_buffer.flush();
    }
    const int bytes = fshFileSize(m_handle);
    if (openedHere) {
        fshCloseFile(m_handle);
        m_handle = nullptr;
    }
    return bytes;
}

bool ZEBDiskFile::getFileTime(CalendarTime& created, CalendarTime& accessed, CalendarTime& written) {
    bool openedHere = false;
    if (!openForQuery(openedHere)) {
        return false;
    }
    std::time_t c = 0;
    std::time_t a = 0;
    std::time_t w = 0;
    const bool ok = fshGetFileTimesRaw(m_handle, &c, &a, &w);
    if (openedHere) {
        fshCloseFile(m_handle);
        m_handle = nullptr;
    }
    if (ok) {
        created.fromSeconds(static_cast<long>(c));
        accessed.fromSeconds(static_cast<long>(a));
        written.fromSeconds(static_cast<long>(w));
        created.milliseconds = accessed.milliseconds = written.milliseconds = 0;
    }
    return ok;
}

bool ZEBDiskFile::setFileTime(const CalendarTime& created, const CalendarTime& accessed,
                              const CalendarTime& written) {
    bool openedHere = false;
    if (!openForQuery(openedHere)) {
        return false;
    }
    const std::time_t c = created.toSeconds();
    const std::time_t a = accessed.toSeconds();
    const std::time_t w = written.toSeconds();
    if (!openedHere) {
        m_buffer.flush();
    }
    const bool ok = fshSetFileTimesRaw(m_handle, created.isNull() ? nullptr : &c,
                                       accessed.isNull() ? nullptr : &a, written.isNull() ? nullptr : &w);
    if (openedHere) {
        fshCloseFile(m_handle);
        m_handle = nullptr;
    }
    return ok;
}

ZEBFileInfo ZEBDiskFile::archiveInfo() const {
    ZEBFileInfo twin(m_info);
    ZEBString name = m_info.name();
    name.append(kArchiveSuffix);
    twin.setName(name, false);
    return twin;
}

bool ZEBDiskFile::archive() {
    return gzipBetween(m_info, archiveInfo(), true);
}

bool ZEBDiskFile::restoreFromArchive() {
    return gzipBetween(archiveInfo(), m_info, false);
}

bool ZEBLogDiskFile::writeText(const char* text, bool newline) {
    if (!open(m_firstWrite ? FM_WRITE_TEXT : FM_APPEND_TEXT)) {
        return false;
    }
    m_firstWrite = false;
    const bool ok = ZEBDiskFile::writeText(text, newline);
    close();
    return ok;
}

bool ZEBLogDiskFile::writeLine(const ZEBString& text, bool newline) {
    return writeText(text.text(), newline);
}
