#include "Base/ZEBGeneral/Source/memory/NvRam.h"

#include <cstring>
#include <mutex>

#include "Base/Hw/Posix/DDNVRam.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/Crc32.h"

namespace {
using Guard = std::lock_guard<ZEBMutex>;

constexpr unsigned char kHeaderMagic[4] = {'Z', 'N', 'V', 'R'};
constexpr unsigned char kJournalMagic[4] = {'J', 'R', 'N', 'L'};
constexpr std::uint32_t kHeaderVersion = 1;

void put32(unsigned char* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<unsigned char>(v >> (8 * i));
    }
}
std::uint32_t get32(const unsigned char* at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        v |= static_cast<std::uint32_t>(at[i]) << (8 * i);
    }
    return v;
}
} // namespace

NvRam::NvRam(zeb::memory::IMemoryDevice* device)
    : m_device(device != nullptr ? device : nvRamDevices()->device(0)) {
    if (m_device == nullptr || m_device->banks() < 2 || m_device->bankSize() <= kHeaderSize + kJournalSize) {
        ZEB_ASSERT_FAILED();
        m_device = nullptr;
        return;
    }
    Guard lock(m_mutex);
    replayJournal();
    checkHeader();
}

void NvRam::checkHeader() {
    unsigned char header[kHeaderSize] = {};
    m_device->read(0, 0, header, kHeaderSize);
    if (std::memcmp(header, kHeaderMagic, 4) == 0 && get32(header + 4) == kHeaderVersion) {
        return;
    }
    // A new or foreign NV-RAM: start from zeros with our header.
    for (std::int32_t bank = 0; bank < m_device->banks(); ++bank) {
        m_device->clear(bank, 0, static_cast<std::int32_t>(m_device->bankSize()));
    }
    std::memcpy(header, kHeaderMagic, 4);
    put32(header + 4, kHeaderVersion);
    m_device->write(0, 0, header, kHeaderSize);
}

void NvRam::replayJournal() {
    unsigned char record[kJournalSize] = {};
    if (!readJournal(record) || std::memcmp(record, kJournalMagic, 4) != 0 || get32(record + 4) != 1) {
        return;
    }
    const auto bank = static_cast<std::int32_t>(get32(record + 8));
    const std::uint32_t position = get32(record + 12);
    const auto length = static_cast<std::int32_t>(get32(record + 16));
    const std::uint32_t crc = get32(record + 20);
    const std::int32_t last = m_device->banks() - 1;
    if (bank >= 0 && bank < last && length > 0 &&
        static_cast<std::uint64_t>(length) <= m_device->bankSize() - kJournalSize &&
        static_cast<std::uint64_t>(position) + static_cast<std::uint64_t>(length) <= m_device->bankSize()) {
        std::vector<unsigned char> staged(static_cast<std::size_t>(length));
        m_device->read(last, kJournalSize, staged.data(), length);
        if (Crc32::of(staged.data(), staged.size()) == crc) {
            m_device->write(bank, position, staged.data(), length);
        }
    }
    unsigned char idle[kJournalSize] = {};
    writeJournal(idle);
}

bool NvRam::readJournal(void* buffer) {
    if (m_device == nullptr) {
        return false;
    }
    return m_device->read(m_device->banks() - 1, 0, buffer, kJournalSize);
}

bool NvRam::writeJournal(const void* data) {
    if (m_device == nullptr) {
        return false;
    }
    return m_device->write(m_device->banks() - 1, 0, data, kJournalSize);
}

bool NvRam::journaledWrite(std::int32_t bank, std::uint32_t position, const void* data, std::int32_t length) {
    const std::int32_t last = m_device->banks() - 1;
    if (static_cast<std::uint64_t>(length) > m_device->bankSize() - kJournalSize) {
        // Too long to stage; written directly.
        return m_device->write(bank, position, data, length);
    }
    unsigned char record[kJournalSize] = {};
    std::memcpy(record, kJournalMagic, 4);
    put32(record + 4, 1);
    put32(record + 8, static_cast<std::uint32_t>(bank));
    put32(record + 12, position);
    put32(record + 16, static_cast<std::uint32_t>(length));
    put32(record + 20, Crc32::of(data, static_cast<unsigned long>(length)));
    if (!m_device->write(last, kJournalSize, data, length) || !writeJournal(record)) {
        return false;
    }
    const bool ok = m_device->write(bank, position, data, length);
    unsigned char idle[kJournalSize] = {};
    writeJournal(idle);
    return ok;
}

int NvRam::allocate(int elementSize, int count, const void* initialData) {
    Guard lock(m_mutex);
    if (m_device == nullptr) {
        return -1;
    }
    if (static_cast<std::int64_t>(m_items.size()) >= zeb::memory::nvRamItemLimit()) {
        ZEB_ASSERT_VALUE(static_cast<long>(m_items.size()));
        return -1;
    }
    const std::int64_t size = static_cast<std::int64_t>(elementSize) * count;
    if (elementSize <= 0 || count <= 0 || size > static_cast<std::int64_t>(m_device->bankSize())) {
        ZEB_ASSERT_VALUE(static_cast<long>(size));
        return -1;
    }
    std::int32_t bank = m_nextBank;
    std::uint32_t position = m_nextPosition;
    if (static_cast<std::uint64_t>(position) + static_cast<std::uint64_t>(size) > m_device->bankSize()) {
        ++bank;
        position = 0;
    }
    if (bank >= m_device->banks() - 1) {
        ZEB_ASSERT_VALUE(static_cast<long>(size));
        return -1;
    }
    m_items.push_back(Item{bank, position, elementSize, count});
    m_nextBank = bank;
    m_nextPosition = position + static_cast<std::uint32_t>(size);
    if (initialData != nullptr) {
        journaledWrite(bank, position, initialData, static_cast<std::int32_t>(size));
    }
    return static_cast<int>(m_items.size()) - 1;
}

bool NvRam::read(int handle, void* buffer) {
    Guard lock(m_mutex);
    if (!validHandle(handle)) {
        ZEB_ASSERT_VALUE(handle);
        return false;
    }
    const Item& it = m_items[static_cast<std::size_t>(handle)];
    return m_device->read(it.bank, it.position, buffer, it.elementSize * it.count);
}

bool NvRam::write(int handle, const void* data) {
    Guard lock(m_mutex);
    if (!validHandle(handle)) {
        ZEB_ASSERT_VALUE(handle);
        return false;
    }
    const Item& it = m_items[static_cast<std::size_t>(handle)];
    return journaledWrite(it.bank, it.position, data, it.elementSize * it.count);
}

bool NvRam::readElement(int handle, void* buffer, int elementIndex) {
    Guard lock(m_mutex);
    if (!validHandle(handle) || elementIndex < 0 ||
        elementIndex >= m_items[static_cast<std::size_t>(handle)].count) {
        ZEB_ASSERT_VALUE(handle);
        return false;
    }
    const Item& it = m_items[static_cast<std::size_t>(handle)];
    return m_device->read(it.bank, it.position + static_cast<std::uint32_t>(elementIndex * it.elementSize),
                          buffer, it.elementSize);
}

bool NvRam::writeElement(int handle, const void* data, int elementIndex) {
    Guard lock(m_mutex);
    if (!validHandle(handle) || elementIndex < 0 ||
        elementIndex >= m_items[static_cast<std::size_t>(handle)].count) {
        ZEB_ASSERT_VALUE(handle);
        return false;
    }
    const Item& it = m_items[static_cast<std::size_t>(handle)];
    return journaledWrite(it.bank, it.position + static_cast<std::uint32_t>(elementIndex * it.elementSize),
                          data, it.elementSize);
}

bool NvRam::equals(int handle, const void* data) {
    Guard lock(m_mutex);
    const int size = sizeOf(handle);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size > 0 ? size : 0));
    return size > 0 && read(handle, bytes.data()) && std::memcmp(bytes.data(), data, bytes.size()) == 0;
}

bool NvRam::equalsElement(int handle, const void* data, int elementIndex) {
    Guard lock(m_mutex);
    const int size = elementSize(handle);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size > 0 ? size : 0));
    return size > 0 && readElement(handle, bytes.data(), elementIndex) &&
           std::memcmp(bytes.data(), data, bytes.size()) == 0;
}

bool NvRam::hasShape(int handle, int elementSize, int count) {
    Guard lock(m_mutex);
    return validHandle(handle) && m_items[static_cast<std::size_t>(handle)].elementSize == elementSize &&
           m_items[static_cast<std::size_t>(handle)].count == count;
}

int NvRam::sizeOf(int handle) {
    Guard lock(m_mutex);
    if (!validHandle(handle)) {
        ZEB_ASSERT_VALUE(handle);
        return 0;
    }
    return m_items[static_cast<std::size_t>(handle)].elementSize *
           m_items[static_cast<std::size_t>(handle)].count;
}

int NvRam::elementSize(int handle) {
    Guard lock(m_mutex);
    if (!validHandle(handle)) {
        ZEB_ASSERT_VALUE(handle);
        return 0;
    }
    return m_items[static_cast<std::size_t>(handle)].elementSize;
}

bool NvRam::clear() {
    Guard lock(m_mutex);
    if (m_device == nullptr) {
        return false;
    }
    bool ok = m_device->clear(0, kHeaderSize, static_cast<std::int32_t>(m_device->bankSize() - kHeaderSize));
    for (std::int32_t bank = 1; bank < m_device->banks(); ++bank) {
        ok = m_device->clear(bank, 0, static_cast<std::int32_t>(m_device->bankSize())) && ok;
    }
    return ok;
}

bool NvRam::isElementZero(int handle, int elementIndex) {
    Guard lock(m_mutex);
    const int size = elementSize(handle);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size > 0 ? size : 0));
    if (size <= 0 || !readElement(handle, bytes.data(), elementIndex)) {
        return false;
    }
    for (unsigned char b : bytes) {
        if (b != 0) {
            return false;
        }
    }
    return true;
}

bool NvRam::isZero(int handle) {
    return isItemCleared(handle);
}

int NvRam::itemCount() {
    Guard lock(m_mutex);
    return static_cast<int>(m_items.size());
}

void NvRam::allocationSummary(std::vector<std::string>& lines, int width) {
    Guard lock(m_mutex);
    const std::uint64_t bankSize = m_device != nullptr ? m_device->bankSize() : 0;
    const auto offset = [bankSize](std::int32_t bank, std::uint32_t position) {
        return static_cast<std::uint64_t>(bank) * bankSize + position;
    };
    const std::uint64_t end = offset(m_nextBank, m_nextPosition);
    std::string line = "NvInfo:";
    for (const Item& item : m_items) {
        line += "(" + std::to_string(end - offset(item.bank, item.position)) + ")";
        if (static_cast<int>(line.size()) > width - 10) {
            lines.push_back(line);
            line.clear();
        }
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
}
