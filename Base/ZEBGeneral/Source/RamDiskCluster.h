#pragma once

#include <cstdint>

// One link of a RAM-disk file: 500 data bytes, the next byte to read or write and the
// bytes held. Full at position 500.
struct RamDiskCluster {
    static constexpr std::int32_t kSize = 500;

    unsigned char data[kSize];
    std::int32_t position = 0;
    std::int32_t count = 0;

    bool full() const { return position >= kSize; }
    void clear() {
        position = 0;
        count = 0;
    }
};
