#include "Base/ZEBGeneral/Source/memory/MultiSizeMemoryPool.h"

#include <cmath>

#include "Base/ZEBBasic/Source/AssertHandler.h"

namespace zeb::memory {

namespace {
class PoolLock {
public:
    explicit PoolLock(zeb::ZEBMutexBase* mutex) : m_mutex(mutex) {
        if (m_mutex != nullptr) {
            m_mutex->lock();
        }
    }
    ~PoolLock() {
        if (m_mutex != nullptr) {
            m_mutex->unlock();
        }
    }
    PoolLock(const PoolLock&) = delete;
    PoolLock& operator=(const PoolLock&) = delete;

private:
    zeb::ZEBMutexBase* m_mutex;
};
} // namespace

MultiSizeMemoryPool::MultiSizeMemoryPool(int classCount, zeb::ZEBMutexBase* mutex)
    : m_classCount(classCount > 0 ? classCount : 1), m_mutex(mutex), m_freeLists(m_classCount, nullptr) {}

MultiSizeMemoryPool::~MultiSizeMemoryPool() {
    for (int k = 0; k < m_freeLists.size(); ++k) {
        if (ZEBList<unsigned char*>* list = m_freeLists[k]) {
            for (unsigned char* block : *list) {
                delete[] block;
            }
            delete list;
        }
    }
    for (const ZEBMemoryPoolHandle& handle : m_handedOut) {
        delete[] handle.buffer();
    }
}

int MultiSizeMemoryPool::sizeClassOf(std::size_t size) const {
    int k = 0;
    if (size > 1) {
        k = static_cast<int>(std::log2(static_cast<double>(size)));
        if (std::pow(2.0, k) < static_cast<double>(size)) {
            ++k;
        }
    }
    if (k >= m_classCount) {
        ZEB_ASSERT_VALUE(static_cast<long>(size));
        return 0;
    }
    return k;
}

void* MultiSizeMemoryPool::allocate(std::size_t size) {
    PoolLock lock(m_mutex);
    const int k = sizeClassOf(size);
    ZEBList<unsigned char*>*& list = m_freeLists[k];
    if (list == nullptr) {
        list = new ZEBList<unsigned char*>();
    }
    unsigned char* block = nullptr;
    if (!list->isEmpty()) {
        block = list->head()->value;
        list->popFront();
    } else {
        block = new unsigned char[static_cast<std::size_t>(1) << k];
    }
    m_handedOut.pushBack(ZEBMemoryPoolHandle(k, block));
    return block;
}

void MultiSizeMemoryPool::deallocate(void* block) {
    if (block == nullptr) {
        return;
    }
    PoolLock lock(m_mutex);
    for (auto* node = m_handedOut.head(); node != nullptr; node = node->next) {
        if (node->value.buffer() == block) {
            const int k = node->value.sizeClass();
            m_freeLists[k]->pushBack(static_cast<unsigned char*>(block));
            m_handedOut.remove(node);
            return;
        }
    }
}

} // namespace zeb::memory
