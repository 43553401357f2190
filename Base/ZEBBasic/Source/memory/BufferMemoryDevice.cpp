#include "Base/ZEBBasic/Source/memory/BufferMemoryDevice.h"

#include <cstring>

#include "Base/ZEBBasic/Source/AssertHandler.h"

namespace zeb::memory {

BufferMemoryDevice::BufferMemoryDevice(std::int32_t banks, std::uint32_t bankSize, unsigned char* buffer)
    : m_banks(banks < 0 ? 0 : banks), m_bankSize(bankSize), m_buffer(buffer),
      m_ownsBuffer(buffer == nullptr) {
    if (m_ownsBuffer) {
        const std::uint64_t size = static_cast<std::uint64_t>(m_banks) * m_bankSize;
        m_buffer = new unsigned char[size > 0 ? size : 1]();
    }
}

BufferMemoryDevice::~BufferMemoryDevice() {
    if (m_ownsBuffer) {
        delete[] m_buffer;
    }
}

unsigned char* BufferMemoryDevice::locate(std::int32_t bank, std::uint32_t position, std::int32_t length) {
    if (bank < 0 || bank >= m_banks) {
        ZEB_ASSERT_VALUE(bank);
        return nullptr;
    }
    const std::uint64_t end =
        static_cast<std::uint64_t>(position) + static_cast<std::uint64_t>(length > 0 ? length : 0);
    if (end > m_bankSize) {
        ZEB_ASSERT_VALUE(end);
        return nullptr;
    }
    return m_buffer + static_cast<std::uint64_t>(bank) * m_bankSize + position;
}

bool BufferMemoryDevice::read(std::int32_t bank, std::uint32_t position, void* buffer, std::int32_t length) {
    unsigned char* at = locate(bank, position, length);
    if (at == nullptr) {
        return false;
    }
    if (length > 0) {
        std::memcpy(buffer, at, static_cast<std::size_t>(length));
    }
    return true;
}

bool BufferMemoryDevice::write(std::int32_t bank, std::uint32_t position, const void* data,
                               std::int32_t length) {
    unsigned char* at = locate(bank, position, length);
    if (at == nullptr) {
        return false;
    }
    if (length > 0) {
        std::memcpy(at, data, static_cast<std::size_t>(length));
    }
    return true;
}

bool BufferMemoryDevice::clear(std::int32_t bank, std::uint32_t position, std::int32_t length) {
    unsigned char* at = locate(bank, position, length);
    if (at == nullptr) {
        return false;
    }
    if (length > 0) {
        std::memset(at, 0, static_cast<std::size_t>(length));
    }
    return true;
}

} // namespace zeb::memory
