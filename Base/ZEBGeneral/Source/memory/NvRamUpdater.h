#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "Base/ZEBBasic/Source/ZEBMutexBase.h"
#include "Base/ZEBBasic/Source/memory/IMemory.h"
#include "Base/ZEBGeneral/Source/Task.h"
#include "Base/ZEBGeneral/Source/memory/INvRamUpdater.h"
#include "Base/ZEBGeneral/Source/memory/ProtectedQueue.h"

namespace zeb::memory {

class IMemoryPool;

using NvRamUpdateQueue = ProtectedQueue<NvRamUpdaterMail, zeb::thread::CriticalSection, Semaphore>;

// The NV-RAM writer task "NvRamUpdater": serves the proxy's requests in the order they were
// queued, copying the RAM copy's value at the time it serves a request, so a burst of writes
// to one item ends with its latest value in NV-RAM.
//
// The RAM value is copied under the proxy's mutex (so no half-written value is persisted)
// and written to NV-RAM after the mutex is released.
class NvRamUpdater : public Task, public INvRamUpdater {
public:
    static constexpr int kPriority = 5;
    static constexpr int kStackSize = 16384;

    // Starts the task at once (it runs when the OS shell lets created threads go). None of the
    // pointers is owned; ramMutex is the proxy's mutex.
    NvRamUpdater(NvRamUpdateQueue* queue, IMemory* nvRam, IMemory* ram, IMemoryPool* pool,
                 zeb::hw::IOsShell* osShell, zeb::ZEBMutexBase* ramMutex);

    bool requestWrite(std::int32_t nvHandle, std::int32_t ramHandle) override;
    bool requestWriteElement(std::int32_t nvHandle, std::int32_t ramHandle,
                             std::int32_t elementIndex) override;
    IMemoryPool* memoryPool() override { return m_pool; }

    void run() override;

    // True when every request queued so far has been served within ms milliseconds.
    bool waitUntilIdle(std::uint32_t ms);
    std::uint64_t requestCount();

    // Serves one request (the task's loop body).
    void serve(const NvRamUpdaterMail& mail);

protected:
    ~NvRamUpdater() override = default;

private:
    void queue(const NvRamUpdaterMail& mail);

    NvRamUpdateQueue* m_queue;
    IMemory* m_nvRam;
    IMemory* m_ram;
    IMemoryPool* m_pool;
    zeb::ZEBMutexBase* m_ramMutex;

    std::mutex m_countMutex;
    std::condition_variable m_idle;
    std::uint64_t m_queued = 0;
    std::uint64_t m_served = 0;
};

} // namespace zeb::memory
