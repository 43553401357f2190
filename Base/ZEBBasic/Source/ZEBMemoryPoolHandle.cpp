#include "Base/ZEBBasic/Source/ZEBMemoryPoolHandle.h"

#include <cstdint>

#include "Base/ZEBBasic/Source/AssertHandler.h"

unsigned char* ZEBMemoryPoolHandle::buffer() const {
    if (m_buffer == nullptr) {
        ZEB_ASSERT_FAILED();
    }
    return m_buffer;
}

int ZEBMemoryPoolHandle::pack(unsigned char* buffer, int size, bool write) {
    auto address = reinterpret_cast<std::uintptr_t>(m_buffer);
    std::uint32_t low = static_cast<std::uint32_t>(address);
    std::uint32_t high = static_cast<std::uint32_t>(static_cast<std::uint64_t>(address) >> 32);
    int used = packInt32(m_sizeClass, buffer, size, write);
    used += packUInt32(low, buffer + used, size - used, write);
    used += packUInt32(high, buffer + used, size - used, write);
    if (!write && used == 12) {
        m_buffer = reinterpret_cast<unsigned char*>(
            static_cast<std::uintptr_t>((static_cast<std::uint64_t>(high) << 32) | low));
    }
    return used;
}
