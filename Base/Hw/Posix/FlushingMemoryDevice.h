#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/memory/BufferMemoryDevice.h"

namespace zeb::memory {

// A buffer memory device over part of a mapped file: every read, write and clear is
// followed by a synchronous flush of the device's whole area, so the file holds the current
// contents also when the program is ended abruptly. A failing flush asserts; the data stay
// changed in memory.
class FlushingMemoryDevice : public BufferMemoryDevice {
public:
    FlushingMemoryDevice(std::int32_t banks, std::uint32_t bankSize, unsigned char* areaStart);

    bool read(std::int32_t bank, std::uint32_t position, void* buffer, std::int32_t length) override;
    bool write(std::int32_t bank, std::uint32_t position, const void* data, std::int32_t length) override;
    bool clear(std::int32_t bank, std::uint32_t position, std::int32_t length) override;

private:
    void flush();

    unsigned char* m_areaStart;
    std::uint64_t m_areaSize;
};

} // namespace zeb::memory
