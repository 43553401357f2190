#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/memory/IMemoryDevice.h"

namespace zeb::memory {

// Banks of equal size over one memory area. With no buffer given the device allocates
// banks x bankSize zeroed bytes itself and frees them with itself.
class BufferMemoryDevice : public IMemoryDevice {
public:
    BufferMemoryDevice(std::int32_t banks, std::uint32_t bankSize, unsigned char* buffer);
    ~BufferMemoryDevice() override;
    BufferMemoryDevice(const BufferMemoryDevice&) = delete;
    BufferMemoryDevice& operator=(const BufferMemoryDevice&) = delete;

    std::int32_t banks() const override { return m_banks; }
    std::uint32_t bankSize() const override { return m_bankSize; }
    bool read(std::int32_t bank, std::uint32_t position, void* buffer, std::int32_t length) override;
    bool write(std::int32_t bank, std::uint32_t position, const void* data, std::int32_t length) override;
    bool clear(std::int32_t bank, std::uint32_t position, std::int32_t length) override;

protected:
    unsigned char* area() const { return m_buffer; }

private:
    // The address of bank/position after the range checks, or null (after an assertion).
    unsigned char* locate(std::int32_t bank, std::uint32_t position, std::int32_t length);

    std::int32_t m_banks;
    std::uint32_t m_bankSize;
    unsigned char* m_buffer;
    bool m_ownsBuffer;
};

} // namespace zeb::memory
