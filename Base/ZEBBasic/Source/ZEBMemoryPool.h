#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Include/ZEBList.h"
#include "Base/ZEBBasic/Include/ZEBVector.h"
#include "Base/ZEBBasic/Source/ZEBMemoryPoolHandle.h"

// The process-wide pool of power-of-two buffers for large transfers. Buffers are kept on
// one free list per size class and never go back to the heap. Serialised by the pool
// mutex (ZEBPoolMutex).
class ZEBMemoryPool {
public:
    static constexpr int kClasses = 32;

    static ZEBMemoryPool& instance();

    // Fills the handle with a buffer of the smallest power of two >= size; a size of 2^32 or
    // more raises an assertion and takes class 0.
    void allocate(ZEBMemoryPoolHandle& handle, std::uint64_t size);
    // Puts the buffer back on its class's free list and empties the handle.
    void release(ZEBMemoryPoolHandle& handle);
    // Buffers waiting on the free list of a class.
    int freeCount(int sizeClass);

    // The size class of a request: ceil(log2(size)).
    static int sizeClassOf(std::uint64_t size);

private:
    ZEBMemoryPool();
    ZEBVector<ZEBList<unsigned char*>*> m_lists;
};
