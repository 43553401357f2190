#pragma once

#include <cstdint>

#include "Base/ZEBGeneral/Source/thread/IWorkerThread.h"

namespace zeb::memory {
class IObjectPoolListener;
}

namespace zeb::thread {

// Anonymous worker threads lent out one at a time, created on demand up to a maximum.
class IWorkerThreadPool {
public:
    // Destroys the pool with every thread object in it.
    virtual ~IWorkerThreadPool() = default;
    // No free thread and the maximum lent out: AssertLessFailure "size()".
    virtual IWorkerThread* checkOut() = 0;
    // Already free: IllegalStateException "The item is already checked in."; not of this
    // pool: NoSuchElementException "The item does not belong to this pool.".
    virtual void checkIn(IWorkerThread* pThread) = 0;
    virtual std::uint32_t getMaxSize() const = 0;
    virtual std::uint32_t getSize() const = 0;
    virtual std::uint32_t getCheckedOutCount() const = 0;
    // Listeners are told, under the pool's lock, when a thread has come back.
    virtual void addListener(zeb::memory::IObjectPoolListener* pListener) = 0;
    virtual void removeListener(zeb::memory::IObjectPoolListener* pListener) = 0;
};

class WorkerThreadPoolImpl;

class WorkerThreadPool : public IWorkerThreadPool {
public:
    // Creates initialSize threads at once (priority 5, stack 16384, no name); an initial size
    // above the maximum throws AssertLessEqualFailure "initialSize".
    WorkerThreadPool(std::uint32_t maxSize, std::uint32_t initialSize);
    ~WorkerThreadPool() override;
    WorkerThreadPool(const WorkerThreadPool&) = delete;
    WorkerThreadPool& operator=(const WorkerThreadPool&) = delete;

    IWorkerThread* checkOut() override;
    void checkIn(IWorkerThread* pThread) override;
    std::uint32_t getMaxSize() const override;
    std::uint32_t getSize() const override;
    std::uint32_t getCheckedOutCount() const override;
    void addListener(zeb::memory::IObjectPoolListener* pListener) override;
    void removeListener(zeb::memory::IObjectPoolListener* pListener) override;

private:
    WorkerThreadPoolImpl* m_pImpl;
};

// The process-wide pool of the log service: 20 threads, all made on first use.
class SingletonWorkerThreadPool : public WorkerThreadPool {
public:
    static IWorkerThreadPool& instance();

private:
    SingletonWorkerThreadPool() : WorkerThreadPool(20, 20) {}
};

// Packs outgoing remote events: 10 threads.
class EventPackerWorkerThreadPool : public WorkerThreadPool {
public:
    static IWorkerThreadPool& instance();

private:
    EventPackerWorkerThreadPool() : WorkerThreadPool(10, 10) {}
};

// Unpacks incoming remote events: one thread, so they stay in order.
class EventUnpackerWorkerThreadPool : public WorkerThreadPool {
public:
    static IWorkerThreadPool& instance();

private:
    EventUnpackerWorkerThreadPool() : WorkerThreadPool(1, 1) {}
};

} // namespace zeb::thread
