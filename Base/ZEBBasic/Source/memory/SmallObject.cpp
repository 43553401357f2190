#include "Base/ZEBBasic/Source/memory/SmallObject.h"

#include <atomic>
#include <cstdio>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/Singleton.h"

namespace zeb::memory::detail {

BadBlockSizeException::BadBlockSizeException(std::uint32_t requested, std::uint32_t blockSize)
    : m_requested(requested), m_blockSize(blockSize) {
    std::snprintf(m_text, sizeof m_text, "SmallObject: Requested %u bytes, but max block size is %u bytes.",
                  requested, blockSize);
}

void* allocateSmall(IMemoryPool& pool, std::size_t size, std::size_t blockSize) {
    if (size + kNominalHeader > blockSize) {
        throw zeb::exception::StackTraceDecorator<BadBlockSizeException>(
            static_cast<std::uint32_t>(size + kNominalHeader), static_cast<std::uint32_t>(blockSize));
    }
    void* block = pool.allocate(size + kBlockHeader);
    if (block == nullptr) {
        throw zeb::exception::StackTraceDecorator<ooops>();
    }
    *static_cast<IMemoryPool**>(block) = &pool;
    return static_cast<unsigned char*>(block) + kBlockHeader;
}

void releaseSmall(void* object) noexcept {
    if (object == nullptr) {
        return;
    }
    void* block = static_cast<unsigned char*>(object) - kBlockHeader;
    IMemoryPool* pool = *static_cast<IMemoryPool**>(block);
    pool->deallocate(block);
}

namespace {
template <std::size_t N> IMemoryPool& sharedPool() {
    static std::atomic<IMemoryPool*> s_pool{nullptr};
    return createOnce(s_pool, [] { return new BoostMemoryPool<N, zeb::thread::CriticalSection>(); });
}
} // namespace

IMemoryPool& sharedPool128() {
    return sharedPool<128>();
}
IMemoryPool& sharedPool512() {
    return sharedPool<512>();
}
IMemoryPool& sharedPool4096() {
    return sharedPool<4096>();
}

} // namespace zeb::memory::detail
