#pragma once

#include <cstddef>

namespace zeb::memory {

// A source of memory blocks.
class IMemoryPool {
public:
    // A block of at least size bytes, or none.
    virtual void* allocate(std::size_t size) = 0;
    virtual void deallocate(void* block) = 0;
    virtual ~IMemoryPool() = default;
};

} // namespace zeb::memory
