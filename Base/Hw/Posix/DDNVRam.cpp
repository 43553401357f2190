#include "Base/Hw/Posix/DDNVRam.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

#include "Base/Hw/Posix/FlushingMemoryDevice.h"
#include "Base/Hw/Posix/OsShell.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/Singleton.h"

namespace {
std::atomic<bool> s_driverExists{false};
std::atomic<DDNVRam*> s_devices{nullptr};
std::mutex& folderMutex() {
    static auto* m = new std::mutex();
    return *m;
}
std::string& folderSetting() {
    static auto* s = new std::string();
    return *s;
}
} // namespace

std::string DDNVRam::fileName(const std::string& nodeName) {
    return "NVSRAM" + nodeName + ".DAT";
}

DDNVRam::DDNVRam(const std::string& folder, const std::string& nodeName) {
    m_path =
        folder.empty() ? fileName(nodeName) : folder + (folder.back() == '/' ? "" : "/") + fileName(nodeName);
    s_driverExists.store(true);
    open();
    // Without a mapping each device gets plain memory of its own (and nothing to flush).
    m_device0 = std::make_unique<zeb::memory::FlushingMemoryDevice>(kDevice0Banks, kDevice0BankSize, m_view);
    m_device1 = std::make_unique<zeb::memory::FlushingMemoryDevice>(
        1, kDevice1BankSize, m_view != nullptr ? m_view + kDevice1Offset : nullptr);
}

void DDNVRam::open() {
    m_fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_fd < 0) {
        ZEB_ASSERT_FORMAT("NV-RAM file %s", m_path.c_str());
        return;
    }
    // Not shared: a second program on the same file would corrupt both nodes' data.
    if (flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        ZEB_ASSERT_FORMAT("NV-RAM file in use %s", m_path.c_str());
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    struct stat info {};
    if (fstat(m_fd, &info) != 0 ||
        (info.st_size < static_cast<off_t>(kFileSize) && ftruncate(m_fd, kFileSize) != 0)) {
        ZEB_ASSERT_FORMAT("NV-RAM file size %s", m_path.c_str());
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    void* view = mmap(nullptr, kFileSize, PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, 0);
    if (view == MAP_FAILED) {
        ZEB_ASSERT_FORMAT("NV-RAM file map %s", m_path.c_str());
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    m_view = static_cast<unsigned char*>(view);
}

DDNVRam::~DDNVRam() {
    m_device0.reset();
    m_device1.reset();
    if (m_view != nullptr) {
        msync(m_view, kFileSize, MS_SYNC);
        munmap(m_view, kFileSize);
    }
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

zeb::memory::IMemoryDevice* DDNVRam::device(int index) {
    switch (index) {
    case 0:
        return m_device0.get();
    case 1:
        return m_device1.get();
    default:
        return nullptr;
    }
}

void setNvRamFolder(const char* folder) {
    std::lock_guard<std::mutex> lock(folderMutex());
    folderSetting() = folder != nullptr ? folder : "";
}

std::string nvRamFolder() {
    std::lock_guard<std::mutex> lock(folderMutex());
    return folderSetting();
}

zeb::memory::IMemoryDeviceRegistry* nvRamDevices() {
    return &createOnce(s_devices, [] { return new DDNVRam(nvRamFolder(), oshNodeName()); });
}

bool nvRamDriverExists() {
    return s_driverExists.load();
}
