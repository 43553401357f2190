#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Base/ZEBBasic/Source/memory/IMemoryDevice.h"

namespace zeb::memory {
class FlushingMemoryDevice;
}

// The NV-RAM driver of the PC: the node's NV-RAM is the file "NVSRAM<node>.DAT" of 1 MiB,
// mapped into the program and flushed after every access, so it survives the program being
// killed. Device 0 is 6 banks of 128 KiB at offset 0, device 1 one bank of 256 KiB at
// offset 786432. A new file starts with zero contents; an existing one is used as it is.
//
// When the file cannot be opened, locked or mapped the opening asserts and both devices
// work on plain memory instead: the node runs, but nothing it keeps in NV-RAM survives.
class DDNVRam : public zeb::memory::IMemoryDeviceRegistry {
public:
    static constexpr std::uint32_t kFileSize = 1048576;
    static constexpr std::uint32_t kDevice0BankSize = 0x20000;
    static constexpr std::int32_t kDevice0Banks = 6;
    static constexpr std::uint32_t kDevice1Offset = 0xC0000;
    static constexpr std::uint32_t kDevice1BankSize = 0x40000;

    // The file of the node name in the folder (empty: the current folder).
    DDNVRam(const std::string& folder, const std::string& nodeName);
    // Unmaps and closes; the process-wide driver is never destroyed.
    ~DDNVRam();
    DDNVRam(const DDNVRam&) = delete;
    DDNVRam& operator=(const DDNVRam&) = delete;

    // Device 0 or 1; none for any other index.
    zeb::memory::IMemoryDevice* device(int index) override;
    bool isMapped() const { return m_view != nullptr; }
    const std::string& path() const { return m_path; }

    // "NVSRAM<node>.DAT".
    static std::string fileName(const std::string& nodeName);

private:
    void open();

    std::string m_path;
    int m_fd = -1;
    unsigned char* m_view = nullptr;
    std::unique_ptr<zeb::memory::FlushingMemoryDevice> m_device0;
    std::unique_ptr<zeb::memory::FlushingMemoryDevice> m_device1;
};

// The folder of the node's NV-RAM file; set before the first NV-RAM use (empty, the
// default: the current folder).
void setNvRamFolder(const char* folder);
std::string nvRamFolder();

// The process-wide memory-device registry: the one DDNVRam over the node name of the OS
// shell and the NV-RAM folder, created on first use under the singleton lock.
zeb::memory::IMemoryDeviceRegistry* nvRamDevices();
// True once an NV-RAM driver has been constructed in this process.
bool nvRamDriverExists();
