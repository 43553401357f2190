#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "Base/ZEBBasic/Source/memory/IMemory.h"

// The RAM item store: items on the heap, zeroed unless initial data are given. No lock of
// its own; its users serialise access (the NV-RAM proxy's mutex, the database's mutex).
class Ram : public zeb::memory::IMemory {
public:
    Ram() = default;

    bool read(int handle, void* buffer) override;
    bool write(int handle, const void* data) override;
    bool equals(int handle, const void* data) override;
    bool equalsElement(int handle, const void* data, int elementIndex) override;
    int allocate(int elementSize, int count, const void* initialData) override;
    bool hasShape(int handle, int elementSize, int count) override;
    int sizeOf(int handle) override;
    int elementSize(int handle) override;
    bool readElement(int handle, void* buffer, int elementIndex) override;
    bool writeElement(int handle, const void* data, int elementIndex) override;
    bool clear() override;
    bool isElementZero(int handle, int elementIndex) override;
    bool isZero(int handle) override;

    // The number of items allocated so far.
    int itemCount() const { return static_cast<int>(m_items.size()); }

private:
    struct Item {
        int elementSize;
        int count;
        std::vector<unsigned char> bytes;
    };
    Item* item(int handle);
    unsigned char* element(int handle, int elementIndex);

    // A deque keeps items in place while the table grows.
    std::deque<Item> m_items;
};
