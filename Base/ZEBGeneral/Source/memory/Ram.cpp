#include "Base/ZEBGeneral/Source/memory/Ram.h"

#include <algorithm>
#include <cstring>

#include "Base/ZEBBasic/Source/AssertHandler.h"

Ram::Item* Ram::item(int handle) {
    if (handle < 0 || handle >= static_cast<int>(m_items.size())) {
        ZEB_ASSERT_VALUE(handle);
        return nullptr;
    }
    return &m_items[static_cast<std::size_t>(handle)];
}

unsigned char* Ram::element(int handle, int elementIndex) {
    Item* it = item(handle);
    if (it == nullptr) {
        return nullptr;
    }
    if (elementIndex < 0 || elementIndex >= it->count) {
        ZEB_ASSERT_VALUE(elementIndex);
        return nullptr;
    }
    return it->bytes.data() +
           static_cast<std::size_t>(elementIndex) * static_cast<std::size_t>(it->elementSize);
}

int Ram::allocate(int elementSize, int count, const void* initialData) {
    if (elementSize <= 0 || count <= 0) {
        ZEB_ASSERT_VALUE(static_cast<long>(elementSize) * count);
        return -1;
    }
    Item it{elementSize, count, std::vector<unsigned char>(static_cast<std::size_t>(elementSize) * count, 0)};
    if (initialData != nullptr) {
        std::memcpy(it.bytes.data(), initialData, it.bytes.size());
    }
    m_items.push_back(std::move(it));
    return static_cast<int>(m_items.size()) - 1;
}

bool Ram::read(int handle, void* buffer) {
    Item* it = item(handle);
    if (it == nullptr) {
        return false;
    }
    std::memcpy(buffer, it->bytes.data(), it->bytes.size());
    return true;
}

bool Ram::write(int handle, const void* data) {
    Item* it = item(handle);
    if (it == nullptr) {
        return false;
    }
    std::memcpy(it->bytes.data(), data, it->bytes.size());
    return true;
}

bool Ram::equals(int handle, const void* data) {
    Item* it = item(handle);
    return it != nullptr && std::memcmp(it->bytes.data(), data, it->bytes.size()) == 0;
}

bool Ram::equalsElement(int handle, const void* data, int elementIndex) {
    unsigned char* at = element(handle, elementIndex);
    return at != nullptr && std::memcmp(at, data, static_cast<std::size_t>(item(handle)->elementSize)) == 0;
}

bool Ram::hasShape(int handle, int elementSize, int count) {
    if (handle < 0 || handle >= static_cast<int>(m_items.size())) {
        return false;
    }
    const Item& it = m_items[static_cast<std::size_t>(handle)];
    return it.elementSize == elementSize && it.count == count;
}

int Ram::sizeOf(int handle) {
    Item* it = item(handle);
    return it != nullptr ? static_cast<int>(it->bytes.size()) : 0;
}

int Ram::elementSize(int handle) {
    Item* it = item(handle);
    return it != nullptr ? it->elementSize : 0;
}

bool Ram::readElement(int handle, void* buffer, int elementIndex) {
    unsigned char* at = element(handle, elementIndex);
    if (at == nullptr) {
        return false;
    }
    std::memcpy(buffer, at, static_cast<std::size_t>(item(handle)->elementSize));
    return true;
}

bool Ram::writeElement(int handle, const void* data, int elementIndex) {
    unsigned char* at = element(handle, elementIndex);
    if (at == nullptr) {
        return false;
    }
    std::memcpy(at, data, static_cast<std::size_t>(item(handle)->elementSize));
    return true;
}

bool Ram::clear() {
    for (Item& it : m_items) {
        std::fill(it.bytes.begin(), it.bytes.end(), 0);
    }
    return true;
}

bool Ram::isElementZero(int handle, int elementIndex) {
    unsigned char* at = element(handle, elementIndex);
    if (at == nullptr) {
        return false;
    }
    const int size = item(handle)->elementSize;
    return std::all_of(at, at + size, [](unsigned char b) { return b == 0; });
}

bool Ram::isZero(int handle) {
    Item* it = item(handle);
    return it != nullptr &&
           std::all_of(it->bytes.begin(), it->bytes.end(), [](unsigned char b) { return b == 0; });
}
