#pragma once

#include "Base/ZEBBasic/Source/memory/IMemory.h"

namespace zeb::memory {

// A memory where none exists: every operation does nothing and reports success.
class DummyMemory : public IMemory {
public:
    bool read(int, void*) override { return true; }
    bool write(int, const void*) override { return true; }
    bool equals(int, const void*) override { return true; }
    bool equalsElement(int, const void*, int) override { return true; }
    int allocate(int, int, const void*) override { return 1; }
    bool hasShape(int, int, int) override { return true; }
    int sizeOf(int) override { return 1; }
    int elementSize(int) override { return 1; }
    bool readElement(int, void*, int) override { return true; }
    bool writeElement(int, const void*, int) override { return true; }
    bool clear() override { return true; }
    bool isElementZero(int, int) override { return true; }
    bool isZero(int) override { return true; }
};

} // namespace zeb::memory
