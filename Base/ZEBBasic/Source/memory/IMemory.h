#pragma once

namespace zeb::memory {

// An item store: allocate creates an item of count elements of elementSize bytes and
// names it from then on by the handle it returns (handles count from 0). Results are
// true on success.
class IMemory {
public:
    virtual bool read(int handle, void* buffer) = 0;
    virtual bool write(int handle, const void* data) = 0;
    virtual bool equals(int handle, const void* data) = 0;
    virtual bool equalsElement(int handle, const void* data, int elementIndex) = 0;
    // The new handle, or -1; initialData may be null.
    virtual int allocate(int elementSize, int count, const void* initialData) = 0;
    virtual bool hasShape(int handle, int elementSize, int count) = 0;
    virtual int sizeOf(int handle) = 0;
    virtual int elementSize(int handle) = 0;
    virtual bool readElement(int handle, void* buffer, int elementIndex) = 0;
    virtual bool writeElement(int handle, const void* data, int elementIndex) = 0;
    virtual bool clear() = 0;
    virtual bool isElementZero(int handle, int elementIndex) = 0;
    virtual bool isZero(int handle) = 0;
    virtual ~IMemory() = default;
};

} // namespace zeb::memory
