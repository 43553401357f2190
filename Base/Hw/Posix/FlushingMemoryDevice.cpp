#include "Base/Hw/Posix/FlushingMemoryDevice.h"

#include <sys/mman.h>

#include "Base/ZEBBasic/Source/AssertHandler.h"

namespace zeb::memory {

FlushingMemoryDevice::FlushingMemoryDevice(std::int32_t banks, std::uint32_t bankSize,
                                           unsigned char* areaStart)
    : BufferMemoryDevice(banks, bankSize, areaStart), m_areaStart(areaStart),
      m_areaSize(static_cast<std::uint64_t>(banks) * bankSize) {}

void FlushingMemoryDevice::flush() {
    // msync needs a page-aligned start; the devices start on page boundaries of the view.
    // Without a mapping the device is plain memory (the opening has asserted already).
    if (m_areaStart == nullptr) {
        return;
    }
    if (msync(m_areaStart, m_areaSize, MS_SYNC) != 0) {
        ZEB_ASSERT_FAILED();
    }
}

bool FlushingMemoryDevice::read(std::int32_t bank, std::uint32_t position, void* buffer,
                                std::int32_t length) {
    const bool ok = BufferMemoryDevice::read(bank, position, buffer, length);
    flush();
    return ok;
}

bool FlushingMemoryDevice::write(std::int32_t bank, std::uint32_t position, const void* data,
                                 std::int32_t length) {
    const bool ok = BufferMemoryDevice::write(bank, position, data, length);
    flush();
    return ok;
}

bool FlushingMemoryDevice::clear(std::int32_t bank, std::uint32_t position, std::int32_t length) {
    const bool ok = BufferMemoryDevice::clear(bank, position, length);
    flush();
    return ok;
}

} // namespace zeb::memory
