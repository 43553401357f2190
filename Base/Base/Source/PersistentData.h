#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Base/Hw/Posix/ZEBMutex.h"
#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBBasic/Source/memory/IMemoryDevice.h"

// The size of the second persistent area, taken when the process-wide persistent storage is
// created; ignored (and left as it is) once it exists. Start-up sets 3000 on a node without
// a data disk.
void setPersistentDataExtensionSize(std::int32_t bytes);
std::int32_t persistentDataExtensionSize();

// Two persistent areas with RAM mirrors, kept on the reserved NV-RAM device behind a header
// that is verified when the storage is opened.
//
// Image on the device (bank 0 from kImageOffset, little-endian; the reserved NV-RAM item store
// packs its items from offset 0 and stays far below):
//   0  magic "PDH1"            4  header layout version (1)
//   8  scheme (3 number, 4 text)   12 version: the number, or the CRC-32 of the version text
//   16 option                   20 size of area 1    24 size of area 2
//   28 signature, 64 bytes, zero-padded
//   92 CRC-32 of area 1         96 CRC-32 of area 2  100 CRC-32 of bytes 0..99
//   104 area 1, then area 2
// On open: a header that does not check, or another scheme/version/option -> both areas
// cleared and the header rewritten; other area sizes -> areas resized keeping the common
// prefix of each; an area whose CRC does not match -> both areas cleared (assertion). The
// signature is kept over all of these.
class PersistentStorage {
public:
    static constexpr std::uint32_t kImageOffset = 0x20000;
    static constexpr std::uint32_t kMagic = 0x31484450u; // "PDH1"
    static constexpr std::int32_t kHeaderVersion = 1;
    static constexpr std::int32_t kHeaderSize = 104;
    static constexpr std::int32_t kSignatureSize = 64;
    static constexpr std::int32_t kDefaultAreaSize = 100;

    // What open found; the areas are usable after every outcome.
    enum class OpenResult { Unchanged, Created, VersionChanged, Resized, Damaged, NoDevice };

    // The areas' sizes; an area 2 that does not fit the device is cut (assertion).
    PersistentStorage(zeb::memory::IMemoryDevice* device, std::int32_t area1Size, std::int32_t area2Size);
    PersistentStorage(const PersistentStorage&) = delete;
    PersistentStorage& operator=(const PersistentStorage&) = delete;

    // Process-wide storage on device 1 of the NV-RAM driver, created on first use with area 1
    // of 100 bytes and area 2 of the extension size.
    static PersistentStorage& instance();
    static bool exists();

    OpenResult open(std::int32_t versionNumber, std::int32_t option);
    OpenResult open(const ZEBString& versionText);
    bool isOpen() const { return m_open; }

    // Compares with the stored signature. An empty stored signature takes this one. A
    // mismatch is reported (assertion) and the data kept; gives whether the two agreed.
    bool checkSignature(const ZEBString& signature);
    std::string storedSignature() const;

    std::int32_t area1Size() const { return static_cast<std::int32_t>(m_area1.size()); }
    std::int32_t area2Size() const { return static_cast<std::int32_t>(m_area2.size()); }
    std::vector<unsigned char>& area1() { return m_area1; }
    std::vector<unsigned char>& area2() { return m_area2; }

    // The persistent lock, held by PersistentData over save and load.
    ZEBMutex& lock() { return m_lock; }

    // Mirrors -> device, with fresh area CRCs in the header.
    bool writeAreas();
    // Device -> mirrors.
    bool readAreas();

private:
    struct Header {
        std::int32_t scheme = 0;
        std::uint32_t version = 0;
        std::int32_t option = 0;
        std::uint32_t size1 = 0;
        std::uint32_t size2 = 0;
        char signature[kSignatureSize] = {};
        std::uint32_t crc1 = 0;
        std::uint32_t crc2 = 0;
    };
    OpenResult openAs(std::int32_t scheme, std::uint32_t version, std::int32_t option);
    bool readHeader(Header& header);
    bool writeHeader();
    void clearAreas();

    zeb::memory::IMemoryDevice* m_device;
    ZEBMutex m_lock{"PersistentData"};
    Header m_header;
    std::vector<unsigned char> m_area1;
    std::vector<unsigned char> m_area2;
    bool m_open = false;
};

// Base of a store whose values survive a restart in the two persistent areas. The derived
// store lists its values in serialize(); pack4/packText place them one after another: in
// area 1 while they fit, then from the start of area 2.
class PersistentData {
public:
    enum Direction { kWrite = 0, kRead = 1 };

    // On the process-wide storage.
    PersistentData();
    explicit PersistentData(PersistentStorage& storage);
    virtual ~PersistentData() = default;
    PersistentData(const PersistentData&) = delete;
    PersistentData& operator=(const PersistentData&) = delete;

    // Under the persistent lock: both mirrors cleared, serialize(kWrite), both areas written.
    void save();
    // Under the persistent lock: both areas read, serialize(kRead).
    void load();

    PersistentStorage& storage() { return m_storage; }

protected:
    // Writes or reads the store's values; gives the bytes covered.
    virtual std::int32_t serialize(Direction direction) = 0;

    // Four bytes at the running position. A value beyond area 2 is reported and skipped; the
    // position does not advance then.
    bool pack4(void* value, std::int32_t& position, Direction direction);
    bool pack4(std::int32_t& value, std::int32_t& position, Direction direction) {
        return pack4(static_cast<void*>(&value), position, direction);
    }
    // The length + 1 as four bytes, then the characters and a zero byte. A text that would
    // pass area 2 is reported and skipped; read back, a stored length that does not fit
    // gives an empty text.
    bool packText(ZEBString& text, std::int32_t& position, Direction direction);

private:
    // Where `length` bytes at `position` go: the running position of their first byte, or -1
    // beyond area 2.
    std::int32_t place(std::int32_t position, std::int32_t length) const;
    unsigned char* at(std::int32_t position);

    PersistentStorage& m_storage;
};
