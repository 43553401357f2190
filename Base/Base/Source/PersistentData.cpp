#include "Base/Base/Source/PersistentData.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "Base/Hw/Posix/DDNVRam.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/Crc32.h"
#include "Base/ZEBBasic/Source/Singleton.h"

namespace {

std::atomic<std::int32_t> g_extensionSize{PersistentStorage::kDefaultAreaSize};
std::atomic<PersistentStorage*> g_storage{nullptr};

void put32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<unsigned char>(v >> (8 * i));
    }
}
std::uint32_t get32(const unsigned char* p) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    }
    return v;
}
std::uint32_t crcOf(const std::vector<unsigned char>& area) {
    return Crc32::of(area.data(), static_cast<unsigned long>(area.size()));
}

} // namespace

void setPersistentDataExtensionSize(std::int32_t bytes) {
    SingletonLock lock;
    if (g_storage.load() == nullptr && bytes >= 0) {
        g_extensionSize = bytes;
    }
}

std::int32_t persistentDataExtensionSize() {
    return g_extensionSize;
}

// ---------------------------------------------------------------- PersistentStorage

PersistentStorage::PersistentStorage(zeb::memory::IMemoryDevice* device, std::int32_t area1Size,
                                     std::int32_t area2Size)
    : m_device(device) {
    area1Size = std::max(area1Size, 0);
    area2Size = std::max(area2Size, 0);
    if (m_device != nullptr) {
        const std::int64_t room =
            static_cast<std::int64_t>(m_device->bankSize()) - kImageOffset - kHeaderSize;
        if (room < area1Size) {
            ZEB_ASSERT_VALUE(area1Size);
            area1Size = static_cast<std::int32_t>(std::max<std::int64_t>(room, 0));
        }
        if (room - area1Size < area2Size) {
            ZEB_ASSERT_VALUE(area2Size);
            area2Size = static_cast<std::int32_t>(std::max<std::int64_t>(room - area1Size, 0));
        }
    }
    m_area1.assign(static_cast<std::size_t>(area1Size), 0);
    m_area2.assign(static_cast<std::size_t>(area2Size), 0);
}

PersistentStorage& PersistentStorage::instance() {
    if (PersistentStorage* s = g_storage.load()) {
        return *s;
    }
    SingletonLock lock;
    if (g_storage.load() == nullptr) {
        zeb::memory::IMemoryDevice* device = nvRamDevices() != nullptr ? nvRamDevices()->device(1) : nullptr;
        g_storage = new PersistentStorage(device, kDefaultAreaSize, g_extensionSize);
    }
    return *g_storage.load();
}

bool PersistentStorage::exists() {
    return g_storage.load() != nullptr;
}

PersistentStorage::OpenResult PersistentStorage::open(std::int32_t versionNumber, std::int32_t option) {
    return openAs(3, static_cast<std::uint32_t>(versionNumber), option);
}

PersistentStorage::OpenResult PersistentStorage::open(const ZEBString& versionText) {
    return openAs(4, Crc32::of(versionText.text(), static_cast<unsigned long>(versionText.length())), 0);
}

bool PersistentStorage::readHeader(Header& header) {
    unsigned char raw[kHeaderSize];
    if (!m_device->read(0, kImageOffset, raw, kHeaderSize)) {
        return false;
    }
    if (get32(raw) != kMagic || static_cast<std::int32_t>(get32(raw + 4)) != kHeaderVersion ||
        get32(raw + 100) != Crc32::of(raw, 100)) {
        return false;
    }
    header.scheme = static_cast<std::int32_t>(get32(raw + 8));
    header.version = get32(raw + 12);
    header.option = static_cast<std::int32_t>(get32(raw + 16));
    header.size1 = get32(raw + 20);
    header.size2 = get32(raw + 24);
    std::memcpy(header.signature, raw + 28, kSignatureSize);
    header.signature[kSignatureSize - 1] = '\0';
    header.crc1 = get32(raw + 92);
    header.crc2 = get32(raw + 96);
    // Sizes beyond the device cannot be ours.
    const std::uint64_t room = m_device->bankSize() - kImageOffset - kHeaderSize;
    return static_cast<std::uint64_t>(header.size1) + header.size2 <= room;
}

bool PersistentStorage::writeHeader() {
    unsigned char raw[kHeaderSize] = {};
    put32(raw, kMagic);
    put32(raw + 4, kHeaderVersion);
    put32(raw + 8, static_cast<std::uint32_t>(m_header.scheme));
    put32(raw + 12, m_header.version);
    put32(raw + 16, static_cast<std::uint32_t>(m_header.option));
    put32(raw + 20, m_header.size1);
    put32(raw + 24, m_header.size2);
    std::memcpy(raw + 28, m_header.signature, kSignatureSize);
    put32(raw + 92, m_header.crc1);
    put32(raw + 96, m_header.crc2);
    put32(raw + 100, Crc32::of(raw, 100));
    return m_device->write(0, kImageOffset, raw, kHeaderSize);
}

bool PersistentStorage::writeAreas() {
    if (m_device == nullptr) {
        return false;
    }
    m_header.size1 = static_cast<std::uint32_t>(m_area1.size());
    m_header.size2 = static_cast<std::uint32_t>(m_area2.size());
    m_header.crc1 = crcOf(m_area1);
    m_header.crc2 = crcOf(m_area2);
    bool ok = true;
    if (!m_area1.empty()) {
        ok = m_device->write(0, kImageOffset + kHeaderSize, m_area1.data(), area1Size()) && ok;
    }
    if (!m_area2.empty()) {
        ok = m_device->write(0, kImageOffset + kHeaderSize + area1Size(), m_area2.data(), area2Size()) && ok;
    }
    return writeHeader() && ok;
}

bool PersistentStorage::readAreas() {
    if (m_device == nullptr) {
        return false;
    }
    bool ok = true;
    if (!m_area1.empty()) {
        ok = m_device->read(0, kImageOffset + kHeaderSize, m_area1.data(), area1Size()) && ok;
    }
    if (!m_area2.empty()) {
        ok = m_device->read(0, kImageOffset + kHeaderSize + area1Size(), m_area2.data(), area2Size()) && ok;
    }
    return ok;
}

void PersistentStorage::clearAreas() {
    std::fill(m_area1.begin(), m_area1.end(), 0);
    std::fill(m_area2.begin(), m_area2.end(), 0);
}

PersistentStorage::OpenResult PersistentStorage::openAs(std::int32_t scheme, std::uint32_t version,
                                                        std::int32_t option) {
    std::lock_guard<zeb::ZEBMutexBase> guard(m_lock);
    m_open = true;
    if (m_device == nullptr) {
        clearAreas();
        return OpenResult::NoDevice;
    }
    Header stored;
    const bool valid = readHeader(stored);
    if (valid) {
        std::memcpy(m_header.signature, stored.signature, kSignatureSize);
    } else {
        std::memset(m_header.signature, 0, kSignatureSize);
    }
    m_header.scheme = scheme;
    m_header.version = version;
    m_header.option = option;

    if (!valid || stored.scheme != scheme || stored.version != version || stored.option != option) {
        clearAreas();
        writeAreas();
        return valid ? OpenResult::VersionChanged : OpenResult::Created;
    }
    if (stored.size1 != m_area1.size() || stored.size2 != m_area2.size()) {
        // Old areas as they were stored; each keeps what fits of its old contents.
        std::vector<unsigned char> old1(stored.size1), old2(stored.size2);
        bool read = (old1.empty() || m_device->read(0, kImageOffset + kHeaderSize, old1.data(),
                                                    static_cast<std::int32_t>(old1.size()))) &&
                    (old2.empty() || m_device->read(0, kImageOffset + kHeaderSize + stored.size1, old2.data(),
                                                    static_cast<std::int32_t>(old2.size())));
        clearAreas();
        if (read && crcOf(old1) == stored.crc1 && crcOf(old2) == stored.crc2) {
            std::copy_n(old1.begin(), std::min(old1.size(), m_area1.size()), m_area1.begin());
            std::copy_n(old2.begin(), std::min(old2.size(), m_area2.size()), m_area2.begin());
        } else {
            ZEB_ASSERT_FAILED();
        }
        writeAreas();
        return OpenResult::Resized;
    }
    readAreas();
    if (crcOf(m_area1) != stored.crc1 || crcOf(m_area2) != stored.crc2) {
        ZEB_ASSERT_FAILED();
        clearAreas();
        writeAreas();
        return OpenResult::Damaged;
    }
    m_header.crc1 = stored.crc1;
    m_header.crc2 = stored.crc2;
    m_header.size1 = stored.size1;
    m_header.size2 = stored.size2;
    return OpenResult::Unchanged;
}

bool PersistentStorage::checkSignature(const ZEBString& signature) {
    std::lock_guard<zeb::ZEBMutexBase> guard(m_lock);
    char wanted[kSignatureSize] = {};
    std::strncpy(wanted, signature.text(), kSignatureSize - 1);
    if (m_header.signature[0] == '\0') {
        std::memcpy(m_header.signature, wanted, kSignatureSize);
        if (m_device != nullptr && m_open) {
            writeHeader();
        }
        return true;
    }
    if (std::memcmp(m_header.signature, wanted, kSignatureSize) != 0) {
        ZEB_ASSERT_FORMAT("Persistent data signature %s, expected %s", m_header.signature, wanted);
        return false;
    }
    return true;
}

std::string PersistentStorage::storedSignature() const {
    return std::string(m_header.signature);
}

// ---------------------------------------------------------------- PersistentData

PersistentData::PersistentData() : m_storage(PersistentStorage::instance()) {}

PersistentData::PersistentData(PersistentStorage& storage) : m_storage(storage) {}

void PersistentData::save() {
    std::lock_guard<zeb::ZEBMutexBase> guard(m_storage.lock());
    std::fill(m_storage.area1().begin(), m_storage.area1().end(), 0);
    std::fill(m_storage.area2().begin(), m_storage.area2().end(), 0);
    serialize(kWrite);
    m_storage.writeAreas();
}

void PersistentData::load() {
    std::lock_guard<zeb::ZEBMutexBase> guard(m_storage.lock());
    m_storage.readAreas();
    serialize(kRead);
}

std::int32_t PersistentData::place(std::int32_t position, std::int32_t length) const {
    const std::int32_t size1 = m_storage.area1Size();
    const std::int32_t size2 = m_storage.area2Size();
    if (position < 0 || length < 0) {
        return -1;
    }
    if (position < size1) {
        if (length <= size1 - position) {
            return position;
        }
        position = size1;
    }
    const std::int64_t end = static_cast<std::int64_t>(position) + length;
    return end <= static_cast<std::int64_t>(size1) + size2 ? position : -1;
}

unsigned char* PersistentData::at(std::int32_t position) {
    const std::int32_t size1 = m_storage.area1Size();
    return position < size1 ? m_storage.area1().data() + position
                            : m_storage.area2().data() + (position - size1);
}

bool PersistentData::pack4(void* value, std::int32_t& position, Direction direction) {
    const std::int32_t start = place(position, 4);
    if (start < 0) {
        ZEB_ASSERT_VALUE(position);
        return false;
    }
    unsigned char* p = at(start);
    if (direction == kWrite) {
        std::uint32_t v;
        std::memcpy(&v, value, 4);
        put32(p, v);
    } else {
        const std::uint32_t v = get32(p);
        std::memcpy(value, &v, 4);
    }
    position = start + 4;
    return true;
}

bool PersistentData::packText(ZEBString& text, std::int32_t& position, Direction direction) {
    if (direction == kWrite) {
        const std::int32_t size = text.length() + 1;
        const std::int32_t lengthAt = place(position, 4);
        const std::int32_t textAt = lengthAt < 0 ? -1 : place(lengthAt + 4, size);
        if (textAt < 0) {
            ZEB_ASSERT_VALUE(position);
            return false;
        }
        put32(at(lengthAt), static_cast<std::uint32_t>(size));
        std::memcpy(at(textAt), text.text(), static_cast<std::size_t>(size - 1));
        at(textAt)[size - 1] = '\0';
        position = textAt + size;
        return true;
    }
    const std::int32_t lengthAt = place(position, 4);
    if (lengthAt < 0) {
        ZEB_ASSERT_VALUE(position);
        text = "";
        return false;
    }
    const auto size = static_cast<std::int32_t>(get32(at(lengthAt)));
    if (size == 0) {
        // A cleared area: no text was ever stored here.
        text = "";
        position = lengthAt + 4;
        return true;
    }
    const std::int32_t textAt = size < 1 ? -1 : place(lengthAt + 4, size);
    if (textAt < 0) {
        ZEB_ASSERT_VALUE(position);
        text = "";
        return false;
    }
    const unsigned char* p = at(textAt);
    text =
        ZEBString(std::string(reinterpret_cast<const char*>(p),
                              strnlen(reinterpret_cast<const char*>(p), static_cast<std::size_t>(size - 1))));
    position = textAt + size;
    return true;
}
