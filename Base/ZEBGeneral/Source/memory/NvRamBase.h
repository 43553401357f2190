#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/memory/IMemory.h"

namespace zeb::memory {

// The base of the NV-RAM item stores (the parameter NV-RAM and the reserved NV-RAM): the
// item checks they share, each reading the item into a scratch buffer through the store's
// own size and read operations.
class NvRamBase : public IMemory {
public:
    // True when every byte of the item (of the given bank, or of the default bank) is 0.
    bool isItemCleared(int handle, int bank);
    bool isItemCleared(int handle);
    // True when the item's bytes equal `bytes` over the item's whole size.
    bool isItemEqual(int handle, const void* bytes);
    bool isItemEqual(int handle, const void* bytes, int bank);
};

// The NV-RAM item limit: one process-wide number, 500 unless set before the first NV-RAM
// use. The setter stores the value unchecked.
void setNvRamItemLimit(std::int32_t count);
std::int32_t nvRamItemLimit();

// The bank size of the reserved NV-RAM device (device 1), 0 when there is none.
std::int32_t reservedNvRamSize();

} // namespace zeb::memory
