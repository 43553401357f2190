#pragma once

#include <cstdint>

namespace zeb::memory {

class IMemoryPool;

// One update request: copy an item (or one element of it) from the RAM copy to NV-RAM.
struct NvRamUpdaterMail {
    std::int32_t nvHandle = -1;
    std::int32_t ramHandle = -1;
    std::int32_t elementIndex = 0; // 0 for a whole item
    bool wholeItem = true;
};

// Receives the NV-RAM update requests of the proxy.
class INvRamUpdater {
public:
    // Queues a whole-item request; true.
    virtual bool requestWrite(std::int32_t nvHandle, std::int32_t ramHandle) = 0;
    // Queues an element request; true.
    virtual bool requestWriteElement(std::int32_t nvHandle, std::int32_t ramHandle,
                                     std::int32_t elementIndex) = 0;
    // The staging-buffer pool.
    virtual IMemoryPool* memoryPool() = 0;

protected:
    ~INvRamUpdater() = default;
};

} // namespace zeb::memory
