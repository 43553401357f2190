#pragma once

#include <cstdint>

namespace zeb::memory {

// A byte-addressed memory of banks() banks of bankSize() bytes each: the level below the
// NV-RAM item stores. Devices do not lock; their users serialise access.
class IMemoryDevice {
public:
    virtual std::int32_t banks() const = 0;
    virtual std::uint32_t bankSize() const = 0;
    // False (after an assertion) when the bank or the range is outside the device.
    virtual bool read(std::int32_t bank, std::uint32_t position, void* buffer, std::int32_t length) = 0;
    virtual bool write(std::int32_t bank, std::uint32_t position, const void* data, std::int32_t length) = 0;
    // Writes zeros.
    virtual bool clear(std::int32_t bank, std::uint32_t position, std::int32_t length) = 0;
    virtual ~IMemoryDevice() = default;
};

// The node's memory devices: device 0 is the NV-RAM, device 1 the reserved NV-RAM (none
// when the platform has none).
class IMemoryDeviceRegistry {
public:
    virtual IMemoryDevice* device(int index) = 0;

protected:
    ~IMemoryDeviceRegistry() = default;
};

} // namespace zeb::memory
