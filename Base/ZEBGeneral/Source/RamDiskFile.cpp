#include "Base/ZEBGeneral/Source/RamDiskFile.h"

#include <cstring>

#include "Base/ZEBBasic/Source/AssertHandler.h"

bool RamDiskFile::open(const std::string& name, std::int32_t mode) {
    if (m_mode != 0) {
        ZEB_ASSERT_FAILED();
        return false;
    }
    switch (mode) {
    case 1:
    case 5:
        if (!m_inUse || m_name != name) {
            return false;
        }
        m_mode = mode;
        m_work.clear();
        if (m_size == 0 || m_clusters.empty()) {
            m_atEnd = true;
        } else {
            m_atEnd = false;
            m_work = m_clusters.front();
            m_work.position = 0;
            m_readCursor = std::next(m_clusters.begin());
        }
        return true;
    case 4:
    case 8:
        if (m_inUse && m_name == name && m_size > 0 && !m_clusters.empty()) {
            m_mode = mode;
            m_atEnd = false;
            m_work = m_clusters.back();
            m_work.position = m_work.count;
            m_appendNewCluster = false;
            return true;
        }
        // Appending to nothing starts a new file, as writing does.
        [[fallthrough]];
    case 2:
    case 6:
        truncate();
        m_name = name;
        m_inUse = true;
        m_mode = mode;
        m_created = std::time(nullptr);
        return true;
    default:
        ZEB_ASSERT_VALUE(mode);
        return false;
    }
}

void RamDiskFile::truncate() {
    if (m_spare != nullptr) {
        m_spare->splice(m_spare->end(), m_clusters);
    } else {
        m_clusters.clear();
    }
    m_work.clear();
    m_size = 0;
    m_appendNewCluster = false;
    m_atEnd = false;
}

bool RamDiskFile::close() {
    if (!m_inUse || m_mode < 1 || m_mode > 8) {
        ZEB_ASSERT_FAILED();
        return false;
    }
    if (writing()) {
        flush();
    }
    m_mode = 0;
    return true;
}

bool RamDiskFile::release() {
    if (!m_inUse || m_mode != 0) {
        return false;
    }
    truncate();
    m_inUse = false;
    m_name.clear();
    return true;
}

void RamDiskFile::flush() {
    if (m_work.count == 0) {
        return;
    }
    if (m_appendNewCluster || m_clusters.empty()) {
        if (m_spare != nullptr && !m_spare->empty()) {
            m_clusters.splice(m_clusters.end(), *m_spare, m_spare->begin());
        } else {
            m_clusters.emplace_back();
        }
    }
    m_clusters.back() = m_work;
    m_appendNewCluster = m_work.full();
    m_work.clear();
}

bool RamDiskFile::writeByte(unsigned char byte) {
    if (!m_inUse || !writing()) {
        ZEB_ASSERT_FAILED();
        return false;
    }
    if (m_work.full()) {
        flush();
    }
    m_work.data[m_work.position++] = byte;
    if (m_work.position > m_work.count) {
        m_work.count = m_work.position;
    }
    ++m_size;
    return true;
}

int RamDiskFile::readByte() {
    if (!m_inUse || !reading()) {
        ZEB_ASSERT_FAILED();
        m_atEnd = true;
        return -1;
    }
    if (m_atEnd) {
        return -1;
    }
    if (m_work.full()) {
        if (m_readCursor == m_clusters.end()) {
            m_atEnd = true;
            return -1;
        }
        m_work = *m_readCursor++;
        m_work.position = 0;
    }
    if (m_work.position >= m_work.count) {
        m_atEnd = true;
        return -1;
    }
    return m_work.data[m_work.position++];
}

bool RamDiskFile::atEnd() const {
    if (!m_inUse) {
        ZEB_ASSERT_FAILED();
        return true;
    }
    return reading() && m_atEnd;
}

void RamDiskFile::stampAccess() {
    m_accessed = std::time(nullptr);
}

void RamDiskFile::stampWrite() {
    m_written = std::time(nullptr);
    m_accessed = m_written;
}

bool RamDiskFile::writeText(const char* text, bool newline) {
    if (!m_inUse || (m_mode != 2 && m_mode != 4) || text == nullptr) {
        return false;
    }
    stampWrite();
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '\n' && !writeByte('\r')) {
            return false;
        }
        if (!writeByte(static_cast<unsigned char>(*p))) {
            return false;
        }
    }
    return !newline || (writeByte('\r') && writeByte('\n'));
}

bool RamDiskFile::readLine(std::string& line, bool keepNewline) {
    line.clear();
    if (!m_inUse || m_mode != 1) {
        ZEB_ASSERT_FAILED();
        return false;
    }
    stampAccess();
    bool any = false;
    while (true) {
        const int c = readByte();
        if (c < 0) {
            return any;
        }
        any = true;
        if (c == '\r') {
            continue;
        }
        if (c == '\n') {
            if (keepNewline) {
                line.push_back('\n');
            }
            return true;
        }
        line.push_back(static_cast<char>(c));
    }
}

bool RamDiskFile::readLine(char* buffer, int size, bool keepNewline) {
    if (buffer == nullptr || size < 1) {
        ZEB_ASSERT_FAILED();
        return false;
    }
    buffer[0] = '\0';
    std::string line;
    if (!readLine(line, keepNewline)) {
        return false;
    }
    if (static_cast<int>(line.size()) > size - 1) {
        ZEB_ASSERT_FAILED();
        return false;
    }
    std::memcpy(buffer, line.c_str(), line.size() + 1);
    return true;
}

int RamDiskFile::readBlock(void* buffer, int size, int count) {
    if (buffer == nullptr || size <= 0 || count <= 0) {
        return 0;
    }
    stampAccess();
    auto* bytes = static_cast<unsigned char*>(buffer);
    const long total = static_cast<long>(size) * count;
    int done = 0;
    while (done < total) {
        const int c = readByte();
        if (c < 0) {
            break;
        }
        bytes[done++] = static_cast<unsigned char>(c);
    }
    return done;
}

int RamDiskFile::writeBlock(const void* data, int size, int count) {
    if (data == nullptr || size <= 0 || count <= 0) {
        return 0;
    }
    stampWrite();
    const auto* bytes = static_cast<const unsigned char*>(data);
    const long total = static_cast<long>(size) * count;
    int done = 0;
    while (done < total && writeByte(bytes[done])) {
        ++done;
    }
    return done;
}

void RamDiskFile::getTimes(std::time_t* created, std::time_t* accessed, std::time_t* written) const {
    if (created != nullptr) {
        *created = m_created;
    }
    if (accessed != nullptr) {
        *accessed = m_accessed;
    }
    if (written != nullptr) {
        *written = m_written;
    }
}

void RamDiskFile::setTimes(const std::time_t* created, const std::time_t* accessed,
                           const std::time_t* written) {
    if (created != nullptr) {
        m_created = *created;
    }
    if (accessed != nullptr) {
        m_accessed = *accessed;
    }
    if (written != nullptr) {
        m_written = *written;
    }
}
