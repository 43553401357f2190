#include "Base/ZEBBasic/Source/ZEBMemoryPool.h"

#include <atomic>
#include <cmath>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/Singleton.h"
#include "Base/ZEBBasic/Source/ZEBPoolMutex.h"

namespace {
// Unlocks also when the body throws.
struct PoolGuard {
    PoolGuard() { poolLock(); }
    ~PoolGuard() { poolUnlock(); }
};
} // namespace

ZEBMemoryPool::ZEBMemoryPool() : m_lists(kClasses, nullptr) {}

ZEBMemoryPool& ZEBMemoryPool::instance() {
    static std::atomic<ZEBMemoryPool*> s_instance{nullptr};
    return createOnce(s_instance, [] { return new ZEBMemoryPool(); });
}

int ZEBMemoryPool::sizeClassOf(std::uint64_t size) {
    if (size <= 1) {
        return 0;
    }
    int floorLog = static_cast<int>(std::floor(std::log2(static_cast<double>(size))));
    // Guard the floating-point estimate against rounding near powers of two.
    while (floorLog > 0 && (std::uint64_t{1} << floorLog) > size) {
        --floorLog;
    }
    while (floorLog < 63 && (std::uint64_t{1} << (floorLog + 1)) <= size) {
        ++floorLog;
    }
    return (std::uint64_t{1} << floorLog) < size ? floorLog + 1 : floorLog;
}

void ZEBMemoryPool::allocate(ZEBMemoryPoolHandle& handle, std::uint64_t size) {
    PoolGuard guard;
    int sizeClass = sizeClassOf(size);
    if (sizeClass >= kClasses) {
        ZEB_ASSERT_VALUE(static_cast<long>(size));
        sizeClass = 0;
    }
    ZEBList<unsigned char*>*& list = m_lists[sizeClass];
    if (list == nullptr) {
        list = new ZEBList<unsigned char*>();
    }
    unsigned char* buffer = nullptr;
    if (!list->isEmpty()) {
        buffer = list->head()->value;
        list->popFront();
    } else {
        buffer = new unsigned char[std::size_t{1} << sizeClass];
    }
    handle.set(sizeClass, buffer);
}

void ZEBMemoryPool::release(ZEBMemoryPoolHandle& handle) {
    PoolGuard guard;
    if (handle.isEmpty()) {
        return;
    }
    ZEBList<unsigned char*>*& list = m_lists[handle.sizeClass()];
    if (handle.sizeClass() < 0 || handle.sizeClass() >= kClasses) {
        return; // the vector has reported the bad index
    }
    if (list == nullptr) {
        list = new ZEBList<unsigned char*>();
    }
    list->pushBack(handle.buffer());
    handle.set(handle.sizeClass(), nullptr);
}

int ZEBMemoryPool::freeCount(int sizeClass) {
    PoolGuard guard;
    if (sizeClass < 0 || sizeClass >= kClasses || m_lists[sizeClass] == nullptr) {
        return 0;
    }
    return m_lists[sizeClass]->count();
}
