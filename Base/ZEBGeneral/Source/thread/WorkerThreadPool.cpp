#include "Base/ZEBGeneral/Source/thread/WorkerThreadPool.h"

#include <atomic>

#include "Base/ZEBBasic/Source/Singleton.h"
#include "Base/ZEBBasic/Source/memory/LockingPolicy.h"
#include "Base/ZEBGeneral/Source/memory/ObjectPool.h"
#include "Base/ZEBGeneral/Source/thread/ZEBWorkerThread.h"

namespace zeb::thread {

struct WorkerThreadCreationPolicy {
    static constexpr int kPriority = 5;
    static constexpr int kStackSize = 16384;
    static IWorkerThread* create() { return new ZEBWorkerThread(kPriority, kStackSize, nullptr); }
    static void destroy(IWorkerThread* pThread) { delete pThread; }
};

class WorkerThreadPoolImpl : public zeb::memory::ObjectPool<IWorkerThread, WorkerThreadCreationPolicy,
                                                            zeb::memory::NoReset, CriticalSection> {
public:
    WorkerThreadPoolImpl(std::uint32_t maxSize, std::uint32_t initialSize)
        : ObjectPool(maxSize, initialSize) {}
};

WorkerThreadPool::WorkerThreadPool(std::uint32_t maxSize, std::uint32_t initialSize)
    : m_pImpl(new WorkerThreadPoolImpl(maxSize, initialSize)) {}

WorkerThreadPool::~WorkerThreadPool() {
    try {
        delete m_pImpl;
    } catch (...) {
    }
}

IWorkerThread* WorkerThreadPool::checkOut() {
    return m_pImpl->checkOut();
}

void WorkerThreadPool::checkIn(IWorkerThread* pThread) {
    m_pImpl->checkIn(pThread);
}

std::uint32_t WorkerThreadPool::getMaxSize() const {
    return m_pImpl->maximumSize();
}

std::uint32_t WorkerThreadPool::getSize() const {
    return m_pImpl->size();
}

std::uint32_t WorkerThreadPool::getCheckedOutCount() const {
    return m_pImpl->checkedOutCount();
}

void WorkerThreadPool::addListener(zeb::memory::IObjectPoolListener* pListener) {
    m_pImpl->addListener(pListener);
}

void WorkerThreadPool::removeListener(zeb::memory::IObjectPoolListener* pListener) {
    m_pImpl->removeListener(pListener);
}

namespace {
std::atomic<SingletonWorkerThreadPool*> s_singletonPool{nullptr};
std::atomic<EventPackerWorkerThreadPool*> s_packerPool{nullptr};
std::atomic<EventUnpackerWorkerThreadPool*> s_unpackerPool{nullptr};
} // namespace

IWorkerThreadPool& SingletonWorkerThreadPool::instance() {
    return createOnce(s_singletonPool, [] { return new SingletonWorkerThreadPool(); });
}

IWorkerThreadPool& EventPackerWorkerThreadPool::instance() {
    return createOnce(s_packerPool, [] { return new EventPackerWorkerThreadPool(); });
}

IWorkerThreadPool& EventUnpackerWorkerThreadPool::instance() {
    return createOnce(s_unpackerPool, [] { return new EventUnpackerWorkerThreadPool(); });
}

} // namespace zeb::thread
