#pragma once

#include <cstdint>

#include "Base/Hw/Posix/ZEBMutex.h"
#include "Base/ZEBBasic/Source/memory/IMemoryDevice.h"
#include "Base/ZEBGeneral/Source/memory/NvRamBase.h"

namespace zeb::memory {

// The item store over the reserved NV-RAM device. Items are packed one after another in
// bank 0 from offset 0; the layout is not stored, so a program must reserve the same items
// in the same order on every start to find its data again. Every operation holds the mutex
// "ReservedNvRamImple".
class ReservedNvRamImple : public NvRamBase {
public:
    static constexpr int kMaxItems = 500;

    // Without a device every operation reports failure and touches no memory.
    explicit ReservedNvRamImple(IMemoryDevice* device);

    bool read(int handle, void* buffer) override;
    bool write(int handle, const void* data) override;
    bool equals(int handle, const void* data) override;
    bool equalsElement(int handle, const void* data, int elementIndex) override;
    int allocate(int elementSize, int count, const void* initialData) override;
    bool hasShape(int handle, int elementSize, int count) override;
    // Throw the "less" assertion failure for a handle that was not reserved.
    int sizeOf(int handle) override;
    int elementSize(int handle) override;
    bool readElement(int handle, void* buffer, int elementIndex) override;
    bool writeElement(int handle, const void* data, int elementIndex) override;
    bool clear() override;
    bool isElementZero(int handle, int elementIndex) override;
    bool isZero(int handle) override;

private:
    struct Item {
        std::int32_t count;
        std::int32_t offset;
        std::int32_t elementSize;
    };
    bool validHandle(int handle) const { return handle >= 0 && handle < m_count; }
    bool validElement(int handle, int elementIndex) const {
        return validHandle(handle) && elementIndex >= 0 && elementIndex < m_items[handle].count;
    }

    std::int32_t m_count = 0;
    Item m_items[kMaxItems] = {};
    std::int32_t m_used = 0;
    ZEBMutex m_mutex{"ReservedNvRamImple"};
    IMemoryDevice* m_device;
};

// The stateless front of the reserved NV-RAM: every operation goes to one process-wide
// implementation over device 1 of the memory-device registry, created on first use.
class ReservedNvRam : public NvRamBase {
public:
    bool read(int handle, void* buffer) override;
    bool write(int handle, const void* data) override;
    bool equals(int handle, const void* data) override;
    bool equalsElement(int handle, const void* data, int elementIndex) override;
    int allocate(int elementSize, int count, const void* initialData) override;
    bool hasShape(int handle, int elementSize, int count) override;
    int sizeOf(int handle) override;
    int elementSize(int handle) override;
    bool readElement(int handle, void* buffer, int elementIndex) override;
    bool writeElement(int handle, const void* data, int elementIndex) override;
    bool clear() override;
    bool isElementZero(int handle, int elementIndex) override;
    bool isZero(int handle) override;

private:
    static ReservedNvRamImple& imple();
};

} // namespace zeb::memory
