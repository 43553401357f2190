#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Base/Hw/Posix/ZEBMutex.h"
#include "Base/ZEBBasic/Source/memory/IMemoryDevice.h"
#include "Base/ZEBGeneral/Source/memory/NvRamBase.h"

// The NV-RAM item store on memory device 0.
//
// Layout of the device (little-endian):
//   bank 0, position 0: layout header, 16 bytes: "ZNVR", header version (1), 8 bytes 0;
//   from bank 0, position 16: the items in allocation order, each in one bank (an item that
//   would cross a bank end starts at the next bank);
//   last bank, position 0: the journal record, 24 bytes: "JRNL", state (1 pending, 0 idle),
//   bank, position, length, CRC-32 of the staged bytes; the staged bytes from position 24.
// Every item write is journaled: the new bytes and a pending record first, then the item,
// then the record is cleared; a start that finds a pending record with matching CRC
// completes the write, so a write cut short by a crash is never half in the item.
// The item table itself is not stored: a program must allocate the same items in the same
// order on every start to find its data again.
class NvRam : public zeb::memory::NvRamBase {
public:
    static constexpr std::uint32_t kHeaderSize = 16;
    static constexpr std::uint32_t kJournalSize = 24;

    // None: device 0 of the process-wide memory-device registry. The device is not owned.
    explicit NvRam(zeb::memory::IMemoryDevice* device = nullptr);

    bool read(int handle, void* buffer) override;
    bool write(int handle, const void* data) override;
    bool equals(int handle, const void* data) override;
    bool equalsElement(int handle, const void* data, int elementIndex) override;
    // Refuses (assertion, -1) items beyond the NV-RAM item limit and items that do not fit.
    int allocate(int elementSize, int count, const void* initialData) override;
    bool hasShape(int handle, int elementSize, int count) override;
    int sizeOf(int handle) override;
    int elementSize(int handle) override;
    bool readElement(int handle, void* buffer, int elementIndex) override;
    bool writeElement(int handle, const void* data, int elementIndex) override;
    // Zeroes every item area; the header stays.
    bool clear() override;
    bool isElementZero(int handle, int elementIndex) override;
    bool isZero(int handle) override;

    int itemCount();
    // "NvInfo:" and one "(n)" per allocation in allocation order, n the distance in bytes from
    // the allocation's start to the end of the used area; a line that grew longer than
    // width - 10 characters is ended and the next one begins.
    void allocationSummary(std::vector<std::string>& lines, int width);

    // The 24-byte journal record at position 0 of the last bank.
    bool readJournal(void* buffer);
    bool writeJournal(const void* data);

private:
    struct Item {
        std::int32_t bank;
        std::uint32_t position;
        std::int32_t elementSize;
        std::int32_t count;
    };
    bool validHandle(int handle) const { return handle >= 0 && handle < static_cast<int>(m_items.size()); }
    bool journaledWrite(std::int32_t bank, std::uint32_t position, const void* data, std::int32_t length);
    void replayJournal();
    void checkHeader();

    zeb::memory::IMemoryDevice* m_device;
    ZEBMutex m_mutex{"NvRam"};
    std::vector<Item> m_items;
    std::int32_t m_nextBank = 0;
    std::uint32_t m_nextPosition = kHeaderSize;
};
