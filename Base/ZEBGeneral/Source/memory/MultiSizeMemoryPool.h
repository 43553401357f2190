#pragma once

#include <cstddef>
#include <cstdint>

#include "Base/ZEBBasic/Include/ZEBList.h"
#include "Base/ZEBBasic/Include/ZEBVector.h"
#include "Base/ZEBBasic/Source/ZEBMemoryPoolHandle.h"
#include "Base/ZEBBasic/Source/ZEBMutexBase.h"
#include "Base/ZEBBasic/Source/memory/IMemoryPool.h"

namespace zeb::memory {

// Staging buffers of power-of-two sizes: size class k holds blocks of exactly 2^k bytes.
// Freed blocks are kept on their class's free list and handed out again (oldest first);
// blocks are never given back to the system.
class MultiSizeMemoryPool : public IMemoryPool {
public:
    // The mutex is not owned.
    MultiSizeMemoryPool(int classCount, zeb::ZEBMutexBase* mutex);
    ~MultiSizeMemoryPool() override;
    MultiSizeMemoryPool(const MultiSizeMemoryPool&) = delete;
    MultiSizeMemoryPool& operator=(const MultiSizeMemoryPool&) = delete;

    void* allocate(std::size_t size) override;
    // An unknown block is ignored.
    void deallocate(void* block) override;
    void free(void* block) { deallocate(block); }

    // ceil(log2(size)); a size needing a class of classCount or more asserts and gives 0.
    int sizeClassOf(std::size_t size) const;

private:
    int m_classCount;
    zeb::ZEBMutexBase* m_mutex;
    ZEBVector<ZEBList<unsigned char*>*> m_freeLists;
    ZEBList<ZEBMemoryPoolHandle> m_handedOut;
};

} // namespace zeb::memory
