#include "Base/ZEBGeneral/Source/RamDisk.h"

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/Singleton.h"

#include <atomic>
#include <mutex>

namespace {
std::atomic<RamDisk*> s_instance{nullptr};
constexpr double kMiB = 1048576.0;
} // namespace

RamDisk& RamDisk::instance() {
    return createOnce(s_instance, [] { return new RamDisk(); });
}

RamDisk::RamDisk() : m_files(kFileSlots) {
    for (auto& file : m_files) {
        file.setSpareChain(&m_spare);
    }
}

RamDiskFile* RamDisk::slot(int handle) {
    if (handle < 0 || handle >= kFileSlots) {
        ZEB_ASSERT_VALUE(handle);
        return nullptr;
    }
    return &m_files[static_cast<std::size_t>(handle)];
}

int RamDisk::open(const std::string& name, std::int32_t mode) {
    std::lock_guard<ZEBMutex> lock(m_mutex);
    for (int i = 0; i < kFileSlots; ++i) {
        RamDiskFile& file = m_files[static_cast<std::size_t>(i)];
        if (file.inUse() && file.name() == name) {
            return file.open(name, mode) ? i : -1;
        }
    }
    if (mode < 1 || mode > 8) {
        ZEB_ASSERT_FORMAT("ERROR: Undefined file mode");
        return -1;
    }
    if (mode == 1 || mode == 5) {
        return -1;
    }
    if (mode == 3 || mode == 7) {
        ZEB_ASSERT_FORMAT("ERROR: Unsupported file mode");
        return -1;
    }
    for (int i = 0; i < kFileSlots; ++i) {
        RamDiskFile& file = m_files[static_cast<std::size_t>(i)];
        if (!file.inUse()) {
            return file.open(name, mode) ? i : -1;
        }
    }
    return -1;
}

bool RamDisk::close(int handle) {
    std::lock_guard<ZEBMutex> lock(m_mutex);
    RamDiskFile* file = slot(handle);
    return file != nullptr && file->close();
}

bool RamDisk::remove(const std::string& name) {
    std::lock_guard<ZEBMutex> lock(m_mutex);
    for (auto& file : m_files) {
        if (file.inUse() && file.name() == name) {
            return file.release();
        }
    }
    return false;
}

bool RamDisk::exists(const std::string& name) {
    std::lock_guard<ZEBMutex> lock(m_mutex);
    for (auto& file : m_files) {
        if (file.inUse() && file.name() == name) {
            return true;
        }
    }
    return false;
}

int RamDisk::countFiles() {
    std::lock_guard<ZEBMutex> lock(m_mutex);
    int count = 0;
    for (auto& file : m_files) {
        count += file.inUse() ? 1 : 0;
    }
    return count;
}

bool RamDisk::listNames(std::vector<std::string>& out) {
    std::lock_guard<ZEBMutex> lock(m_mutex);
    out.clear();
    for (auto& file : m_files) {
        if (file.inUse()) {
            out.push_back(file.name());
        }
    }
    return !out.empty();
}

bool RamDisk::listFileData(std::vector<Entry>& out) {
    std::lock_guard<ZEBMutex> lock(m_mutex);
    out.clear();
    const std::time_t now = std::time(nullptr);
    for (auto& file : m_files) {
        if (file.inUse()) {
            out.push_back(Entry{file.name(), file.size(), now});
        }
    }
    return !out.empty();
}

std::size_t RamDisk::allClusters() const {
    std::size_t count = m_spare.size();
    for (const auto& file : m_files) {
        count += file.clusterCount();
    }
    return count;
}

bool RamDisk::totalSizeMB(double& out) {
    std::lock_guard<ZEBMutex> lock(m_mutex);
    out = static_cast<double>(allClusters()) * RamDiskCluster::kSize / kMiB;
    return true;
}

bool RamDisk::freeSizeMB(double& out) {
    std::lock_guard<ZEBMutex> lock(m_mutex);
    out = static_cast<double>(m_spare.size()) * RamDiskCluster::kSize / kMiB;
    return true;
}

bool RamDisk::readLine(int handle, char* buffer, int size, bool keepNewline) {
    RamDiskFile* file = slot(handle);
    return file != nullptr && file->readLine(buffer, size, keepNewline);
}

bool RamDisk::readLine(int handle, std::string& line, bool keepNewline) {
    RamDiskFile* file = slot(handle);
    return file != nullptr && file->readLine(line, keepNewline);
}

int RamDisk::readChar(int handle) {
    RamDiskFile* file = slot(handle);
    return file != nullptr ? file->readByte() : -1;
}

bool RamDisk::atEnd(int handle) {
    RamDiskFile* file = slot(handle);
    return file == nullptr || file->atEnd();
}

bool RamDisk::writeText(int handle, const char* text, bool newline) {
    if (handle < 0 || handle >= kFileSlots) {
        return false;
    }
    return m_files[static_cast<std::size_t>(handle)].writeText(text, newline);
}

bool RamDisk::writeChar(int handle, int ch) {
    RamDiskFile* file = slot(handle);
    const unsigned char byte = static_cast<unsigned char>(ch);
    return file != nullptr && file->writeBlock(&byte, 1, 1) == 1;
}

int RamDisk::readBlock(int handle, void* buffer, int size, int count) {
    RamDiskFile* file = slot(handle);
    return file != nullptr ? file->readBlock(buffer, size, count) : 0;
}

int RamDisk::writeBlock(int handle, const void* data, int size, int count) {
    RamDiskFile* file = slot(handle);
    return file != nullptr ? file->writeBlock(data, size, count) : 0;
}

std::int32_t RamDisk::size(int handle) {
    RamDiskFile* file = slot(handle);
    if (file == nullptr) {
        return 0;
    }
    if (!file->inUse()) {
        ZEB_ASSERT_FAILED();
        return 0;
    }
    return file->size();
}

bool RamDisk::getFileTimes(int handle, std::time_t* created, std::time_t* accessed, std::time_t* written) {
    RamDiskFile* file = slot(handle);
    if (file == nullptr) {
        return false;
    }
    file->getTimes(created, accessed, written);
    return true;
}

bool RamDisk::setFileTimes(int handle, const std::time_t* created, const std::time_t* accessed,
                           const std::time_t* written) {
    RamDiskFile* file = slot(handle);
    if (file == nullptr) {
        return false;
    }
    file->setTimes(created, accessed, written);
    return true;
}
