#include "Base/ZEBGeneral/Source/memory/ReservedNvRam.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

#include "Base/Hw/Posix/DDNVRam.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/Singleton.h"

namespace zeb::memory {

namespace {
using Guard = std::lock_guard<ZEBMutex>;

bool allZero(const std::vector<unsigned char>& bytes) {
    for (unsigned char b : bytes) {
        if (b != 0) {
            return false;
        }
    }
    return true;
}
} // namespace

ReservedNvRamImple::ReservedNvRamImple(IMemoryDevice* device) : m_device(device) {
    if (m_device == nullptr) {
        ZEB_ASSERT_FORMAT("Reserved NVRAM not supported");
    }
}

int ReservedNvRamImple::allocate(int elementSize, int count, const void* initialData) {
    Guard lock(m_mutex);
    if (m_device == nullptr) {
        return -1;
    }
    if (m_count >= kMaxItems) {
        ZEB_ASSERT_VALUE(m_count);
        return -1;
    }
    const std::int64_t bytes = static_cast<std::int64_t>(elementSize) * count;
    if (elementSize <= 0 || count <= 0 || static_cast<std::int64_t>(m_device->bankSize()) - m_used < bytes) {
        ZEB_ASSERT_VALUE(static_cast<long>(bytes));
        return -1;
    }
    const int handle = m_count;
    m_items[handle] = Item{count, m_used, elementSize};
    m_used += static_cast<std::int32_t>(bytes);
    ++m_count;
    if (initialData != nullptr) {
        m_device->write(0, static_cast<std::uint32_t>(m_items[handle].offset), initialData,
                        static_cast<std::int32_t>(bytes));
    }
    return handle;
}

bool ReservedNvRamImple::read(int handle, void* buffer) {
    Guard lock(m_mutex);
    if (!validHandle(handle) || m_device == nullptr) {
        ZEB_ASSERT_VALUE(handle);
        return false;
    }
    const Item& item = m_items[handle];
    return m_device->read(0, static_cast<std::uint32_t>(item.offset), buffer, item.count * item.elementSize);
}

bool ReservedNvRamImple::write(int handle, const void* data) {
    Guard lock(m_mutex);
    if (!validHandle(handle) || m_device == nullptr) {
        ZEB_ASSERT_VALUE(handle);
        return false;
    }
    const Item& item = m_items[handle];
    return m_device->write(0, static_cast<std::uint32_t>(item.offset), data, item.count * item.elementSize);
}

bool ReservedNvRamImple::readElement(int handle, void* buffer, int elementIndex) {
    Guard lock(m_mutex);
    if (!validElement(handle, elementIndex) || m_device == nullptr) {
        ZEB_ASSERT_VALUE(handle);
        return false;
    }
    const Item& item = m_items[handle];
    return m_device->read(0, static_cast<std::uint32_t>(item.offset + elementIndex * item.elementSize),
                          buffer, item.elementSize);
}

bool ReservedNvRamImple::writeElement(int handle, const void* data, int elementIndex) {
    Guard lock(m_mutex);
    if (!validElement(handle, elementIndex) || m_device == nullptr) {
        ZEB_ASSERT_VALUE(handle);
        return false;
    }
    const Item& item = m_items[handle];
    return m_device->write(0, static_cast<std::uint32_t>(item.offset + elementIndex * item.elementSize), data,
                           item.elementSize);
}

bool ReservedNvRamImple::hasShape(int handle, int elementSize, int count) {
    Guard lock(m_mutex);
    return validHandle(handle) && m_items[handle].elementSize == elementSize &&
           m_items[handle].count == count;
}

int ReservedNvRamImple::sizeOf(int handle) {
    Guard lock(m_mutex);
    ZEB_REQUIRE_GREATER_EQUAL(handle, 0);
    ZEB_REQUIRE_LESS(handle, static_cast<int>(m_count));
    return m_items[handle].count * m_items[handle].elementSize;
}

int ReservedNvRamImple::elementSize(int handle) {
    Guard lock(m_mutex);
    ZEB_REQUIRE_GREATER_EQUAL(handle, 0);
    ZEB_REQUIRE_LESS(handle, static_cast<int>(m_count));
    return m_items[handle].elementSize;
}

bool ReservedNvRamImple::clear() {
    Guard lock(m_mutex);
    if (m_device == nullptr) {
        return false;
    }
    return m_device->clear(0, 0, static_cast<std::int32_t>(m_device->bankSize()));
}

bool ReservedNvRamImple::equals(int handle, const void* data) {
    Guard lock(m_mutex);
    if (!validHandle(handle)) {
        return false;
    }
    std::vector<unsigned char> bytes(
        static_cast<std::size_t>(m_items[handle].count * m_items[handle].elementSize));
    return read(handle, bytes.data()) && std::memcmp(bytes.data(), data, bytes.size()) == 0;
}

bool ReservedNvRamImple::equalsElement(int handle, const void* data, int elementIndex) {
    Guard lock(m_mutex);
    if (!validElement(handle, elementIndex)) {
        return false;
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(m_items[handle].elementSize));
    return readElement(handle, bytes.data(), elementIndex) &&
           std::memcmp(bytes.data(), data, bytes.size()) == 0;
}

bool ReservedNvRamImple::isElementZero(int handle, int elementIndex) {
    Guard lock(m_mutex);
    if (!validElement(handle, elementIndex)) {
        return false;
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(m_items[handle].elementSize));
    return readElement(handle, bytes.data(), elementIndex) && allZero(bytes);
}

bool ReservedNvRamImple::isZero(int handle) {
    Guard lock(m_mutex);
    if (!validHandle(handle)) {
        return false;
    }
    std::vector<unsigned char> bytes(
        static_cast<std::size_t>(m_items[handle].count * m_items[handle].elementSize));
    return read(handle, bytes.data()) && allZero(bytes);
}

// ---------------------------------------------------------------------------------------

namespace {
std::atomic<ReservedNvRamImple*> s_imple{nullptr};
}

ReservedNvRamImple& ReservedNvRam::imple() {
    return createOnce(s_imple, [] { return new ReservedNvRamImple(nvRamDevices()->device(1)); });
}

bool ReservedNvRam::read(int h, void* b) {
    return imple().read(h, b);
}
bool ReservedNvRam::write(int h, const void* d) {
    return imple().write(h, d);
}
bool ReservedNvRam::equals(int h, const void* d) {
    return imple().equals(h, d);
}
bool ReservedNvRam::equalsElement(int h, const void* d, int i) {
    return imple().equalsElement(h, d, i);
}
int ReservedNvRam::allocate(int s, int c, const void* d) {
    return imple().allocate(s, c, d);
}
bool ReservedNvRam::hasShape(int h, int s, int c) {
    return imple().hasShape(h, s, c);
}
int ReservedNvRam::sizeOf(int h) {
    return imple().sizeOf(h);
}
int ReservedNvRam::elementSize(int h) {
    return imple().elementSize(h);
}
bool ReservedNvRam::readElement(int h, void* b, int i) {
    return imple().readElement(h, b, i);
}
bool ReservedNvRam::writeElement(int h, const void* d, int i) {
    return imple().writeElement(h, d, i);
}
bool ReservedNvRam::clear() {
    return imple().clear();
}
bool ReservedNvRam::isElementZero(int h, int i) {
    return imple().isElementZero(h, i);
}
bool ReservedNvRam::isZero(int h) {
    return imple().isZero(h);
}

} // namespace zeb::memory
