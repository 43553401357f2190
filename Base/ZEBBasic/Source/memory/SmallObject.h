#pragma once

// Pooled objects: a class derives from SmallObject<N> and every new of it takes one block
// from a process-wide pool of N-byte blocks. The pool pointer sits in front of the object,
// so delete needs no size. An object may be at most N - 4 bytes.

#include <cstddef>
#include <cstdint>
#include <new>

#include "Base/ZEBBasic/Source/memory/BoostMemoryPool.h"
#include "Base/ZEBBasic/Source/memory/IMemoryPool.h"

namespace zeb::memory {

namespace detail {

// Requested more than a block holds.
class BadBlockSizeException : public std::bad_alloc {
public:
    BadBlockSizeException(std::uint32_t requested, std::uint32_t blockSize);
    const char* what() const noexcept override { return m_text; }
    std::uint32_t requestedSize() const { return m_requested; }
    std::uint32_t blockSize() const { return m_blockSize; }

private:
    std::uint32_t m_requested;
    std::uint32_t m_blockSize;
    char m_text[96];
};

// The pool had no block to give.
class ooops : public std::bad_alloc {
public:
    const char* what() const noexcept override { return "SmallObject: Failed allocate from pool."; }
};

// Takes a block of pool, records the pool in it and returns the object's address.
void* allocateSmall(IMemoryPool& pool, std::size_t size, std::size_t blockSize);
// Gives the block of an object back to the pool recorded in it.
void releaseSmall(void* object) noexcept;

// The process-wide pools of 128, 512 and 4096 bytes under a critical section, created on
// first use under the singleton lock and never destroyed.
IMemoryPool& sharedPool128();
IMemoryPool& sharedPool512();
IMemoryPool& sharedPool4096();

} // namespace detail

// The process-wide pool for blocks of N bytes.
template <std::size_t N> struct SharedPool;
template <> struct SharedPool<128> {
    static IMemoryPool& pool() { return detail::sharedPool128(); }
};
template <> struct SharedPool<512> {
    static IMemoryPool& pool() { return detail::sharedPool512(); }
};
template <> struct SharedPool<4096> {
    static IMemoryPool& pool() { return detail::sharedPool4096(); }
};

// A process-wide pool of N-byte blocks without a lock, for objects that one thread alone
// creates and deletes. Never destroyed.
template <std::size_t N> struct UnlockedPool {
    static IMemoryPool& pool() {
        static BoostMemoryPool<N, zeb::thread::NoLock>* p = new BoostMemoryPool<N, zeb::thread::NoLock>();
        return *p;
    }
};

template <std::size_t N, class Pool = SharedPool<N>> class SmallObject {
public:
    static constexpr std::size_t kBlockSize = N;

    virtual ~SmallObject() = default;

    static void* operator new(std::size_t size) { return detail::allocateSmall(Pool::pool(), size, N); }
    static void operator delete(void* p) noexcept { detail::releaseSmall(p); }

    // From the given pool (blocks of N bytes), or the default pool when none is given.
    static void* operator new(std::size_t size, IMemoryPool* pool) {
        return detail::allocateSmall(pool != nullptr ? *pool : Pool::pool(), size, N);
    }
    static void operator delete(void* p, IMemoryPool*) noexcept { detail::releaseSmall(p); }
};

} // namespace zeb::memory
