#pragma once

#include <boost/pool/pool.hpp>
#include <cstddef>

#include "Base/ZEBBasic/Source/memory/IMemoryPool.h"
#include "Base/ZEBBasic/Source/memory/LockingPolicy.h"

namespace zeb::memory {

// Bytes a block carries in front of a small object: the owning pool pointer, padded so
// that the object behind it is aligned for any type.
inline constexpr std::size_t kBlockHeader = 16;
// Objects are limited as if the header took 4 bytes, so SmallObject<N> holds objects of
// up to N - 4 bytes whatever the pointer width.
inline constexpr std::size_t kNominalHeader = 4;

// Fixed-block pool for SmallObject<N>: blocks hold an object of N - 4 bytes behind the
// block header. Grows by Boost.Pool's own policy after a first chunk of 32 blocks.
template <std::size_t N, class LockingPolicy = zeb::thread::CriticalSection>
class BoostMemoryPool : public IMemoryPool {
public:
    static constexpr std::size_t kBlockBytes =
        (N - kNominalHeader + kBlockHeader + kBlockHeader - 1) / kBlockHeader * kBlockHeader;

    explicit BoostMemoryPool(LockingPolicy policy = LockingPolicy())
        : m_policy(policy), m_pool(kBlockBytes, 32) {}

    void* allocate(std::size_t size) override {
        if (size > kBlockBytes) {
            return nullptr;
        }
        m_policy.lock();
        void* block = nullptr;
        try {
            block = m_pool.malloc();
        } catch (...) {
            block = nullptr;
        }
        m_policy.unlock();
        return block;
    }

    void deallocate(void* block) override {
        if (block == nullptr) {
            return;
        }
        m_policy.lock();
        m_pool.free(block);
        m_policy.unlock();
    }

private:
    LockingPolicy m_policy;
    boost::pool<> m_pool;
};

} // namespace zeb::memory
