#include "Base/ZEBGeneral/Source/memory/NvRamBase.h"

#include <atomic>
#include <cstring>
#include <vector>

#include "Base/Hw/Posix/DDNVRam.h"

namespace zeb::memory {

namespace {
std::atomic<std::int32_t> s_itemLimit{500};
}

// Banks are not told apart by the item stores of this platform: an item lives in one place.
bool NvRamBase::isItemCleared(int handle, int /*bank*/) {
    return isItemCleared(handle);
}

bool NvRamBase::isItemCleared(int handle) {
    const int size = sizeOf(handle);
    if (size <= 0) {
        return false;
    }
    std::vector<unsigned char> scratch(static_cast<std::size_t>(size));
    if (!read(handle, scratch.data())) {
        return false;
    }
    for (unsigned char b : scratch) {
        if (b != 0) {
            return false;
        }
    }
    return true;
}

bool NvRamBase::isItemEqual(int handle, const void* bytes) {
    const int size = sizeOf(handle);
    if (size <= 0 || bytes == nullptr) {
        return false;
    }
    std::vector<unsigned char> scratch(static_cast<std::size_t>(size));
    return read(handle, scratch.data()) && std::memcmp(scratch.data(), bytes, scratch.size()) == 0;
}

bool NvRamBase::isItemEqual(int handle, const void* bytes, int /*bank*/) {
    return isItemEqual(handle, bytes);
}

void setNvRamItemLimit(std::int32_t count) {
    s_itemLimit.store(count);
}

std::int32_t nvRamItemLimit() {
    return s_itemLimit.load();
}

std::int32_t reservedNvRamSize() {
    IMemoryDevice* device = nvRamDevices()->device(1);
    return device != nullptr ? static_cast<std::int32_t>(device->bankSize()) : 0;
}

} // namespace zeb::memory
