// Mutexes, semaphores, critical sections and events of the OS shell.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "Base/Hw/Posix/OsShell.h"
#include "Base/Hw/Posix/OsShellInternal.h"
#include "Base/Hw/Posix/ShellEvent.h"
#include "Base/Hw/Posix/ZEBMutex.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/Singleton.h"

namespace {

constexpr int kWaitObject = 0;  // taken / signalled
constexpr int kWaitFailed = -1; // bad handle

using zeb::hw::detail::waitFor;

} // namespace

// A recursive mutex with time-outs whose release by a thread that does not hold it is
// refused (reported) rather than undefined.
struct OshMutexObject {
    std::mutex m;
    std::condition_variable cv;
    std::thread::id owner;
    int depth = 0;
};

struct OshSemaphoreObject {
    std::mutex m;
    std::condition_variable cv;
    int count = 0;
};

struct OshCriticalSectionObject {
    std::recursive_mutex m;
};

// Manual reset with pulse: a pulse moves the generation on, which releases the threads
// waiting at that moment and no later ones.
struct OshEventObject {
    std::mutex m;
    std::condition_variable cv;
    bool signalled = false;
    std::uint64_t generation = 0;
};

namespace {
constexpr int kSemaphoreMax = 32767;

bool takeMutex(OSH_MUTEX mutex, std::uint32_t ms) {
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock<std::mutex> lock(mutex->m);
    if (mutex->depth > 0 && mutex->owner == self) {
        ++mutex->depth;
        return true;
    }
    if (!waitFor(mutex->cv, lock, ms, [&] { return mutex->depth == 0; })) {
        return false;
    }
    mutex->owner = self;
    mutex->depth = 1;
    return true;
}

bool waitEventFor(OSH_EVENT event, std::uint32_t ms) {
    std::unique_lock<std::mutex> lock(event->m);
    const std::uint64_t generation = event->generation;
    return waitFor(event->cv, lock, ms, [&] { return event->signalled || event->generation != generation; });
}
} // namespace

// ---------------------------------------------------------------------------------------
// Mutexes

void oshCreateMutex(OSH_MUTEX& mutex) {
    mutex = new OshMutexObject();
}

void oshCreateNamedMutex(OSH_MUTEX& mutex, const char* /*name*/) {
    oshCreateMutex(mutex);
}

int oshWaitMutex(OSH_MUTEX mutex) {
    if (mutex == nullptr) {
        ZEB_ASSERT_FAILED();
        return kWaitFailed;
    }
    takeMutex(mutex, OSH_INFINITE);
    return kWaitObject;
}

bool oshWaitMutexTimeout(OSH_MUTEX mutex, std::uint32_t ms) {
    if (mutex == nullptr) {
        ZEB_ASSERT_FAILED();
        return false;
    }
    return takeMutex(mutex, ms);
}

void oshReleaseMutex(OSH_MUTEX mutex) {
    if (mutex == nullptr) {
        ZEB_ASSERT_FAILED();
        return;
    }
    std::unique_lock<std::mutex> lock(mutex->m);
    if (mutex->depth == 0 || mutex->owner != std::this_thread::get_id()) {
        lock.unlock();
        ZEB_ASSERT_FAILED();
        return;
    }
    if (--mutex->depth == 0) {
        mutex->owner = std::thread::id();
        lock.unlock();
        mutex->cv.notify_one();
    }
}

// ---------------------------------------------------------------------------------------
// Semaphores

void oshCreateSemaphore(OSH_SEMAPHORE& semaphore, int initialCount) {
    if (initialCount < 0 || initialCount > kSemaphoreMax) {
        ZEB_ASSERT_VALUE(initialCount);
        initialCount = initialCount < 0 ? 0 : kSemaphoreMax;
    }
    semaphore = new OshSemaphoreObject();
    semaphore->count = initialCount;
}

void oshCreateNamedSemaphore(OSH_SEMAPHORE& semaphore, int initialCount, const char* /*name*/) {
    oshCreateSemaphore(semaphore, initialCount);
}

int oshWaitSemaphore(OSH_SEMAPHORE semaphore) {
    return oshWaitSemaphoreTimeout(semaphore, OSH_INFINITE) ? kWaitObject : kWaitFailed;
}

bool oshWaitSemaphoreTimeout(OSH_SEMAPHORE semaphore, std::uint32_t ms) {
    if (semaphore == nullptr) {
        ZEB_ASSERT_FAILED();
        return false;
    }
    std::unique_lock<std::mutex> lock(semaphore->m);
    if (!waitFor(semaphore->cv, lock, ms, [&] { return semaphore->count > 0; })) {
        return false;
    }
    --semaphore->count;
    return true;
}

void oshReleaseSemaphore(OSH_SEMAPHORE semaphore) {
    if (semaphore == nullptr) {
        ZEB_ASSERT_FAILED();
        return;
    }
    std::unique_lock<std::mutex> lock(semaphore->m);
    if (semaphore->count >= kSemaphoreMax) {
        lock.unlock();
        ZEB_ASSERT_FAILED();
        return;
    }
    ++semaphore->count;
    lock.unlock();
    semaphore->cv.notify_one();
}

// ---------------------------------------------------------------------------------------
// Critical sections

void oshCreateCriticalSection(OSH_CRITICAL_SECTION& cs) {
    cs = new OshCriticalSectionObject();
}

void oshDeleteCriticalSection(OSH_CRITICAL_SECTION& cs) {
    delete cs;
    cs = nullptr;
}

void oshEnterCriticalSection(OSH_CRITICAL_SECTION cs) {
    if (cs == nullptr) {
        ZEB_ASSERT_FAILED();
        return;
    }
    cs->m.lock();
}

void oshLeaveCriticalSection(OSH_CRITICAL_SECTION cs) {
    if (cs == nullptr) {
        ZEB_ASSERT_FAILED();
        return;
    }
    cs->m.unlock();
}

// ---------------------------------------------------------------------------------------
// Events

void oshCreateEvent(OSH_EVENT& event) {
    event = new OshEventObject();
}

void oshCreateNamedEvent(OSH_EVENT& event, const char* /*name*/) {
    oshCreateEvent(event);
}

int oshWaitEvent(OSH_EVENT event) {
    if (event == nullptr) {
        ZEB_ASSERT_FAILED();
        return kWaitFailed;
    }
    waitEventFor(event, OSH_INFINITE);
    return kWaitObject;
}

bool oshWaitEventTimeout(OSH_EVENT event, std::uint32_t ms) {
    if (event == nullptr) {
        ZEB_ASSERT_FAILED();
        return false;
    }
    return waitEventFor(event, ms);
}

bool oshPollEvent(OSH_EVENT event) {
    if (event == nullptr) {
        ZEB_ASSERT_FAILED();
        return false;
    }
    std::lock_guard<std::mutex> lock(event->m);
    return event->signalled;
}

void oshSetEvent(OSH_EVENT event) {
    if (event == nullptr) {
        ZEB_ASSERT_FAILED();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(event->m);
        event->signalled = true;
    }
    event->cv.notify_all();
}

void oshResetEvent(OSH_EVENT event) {
    if (event == nullptr) {
        ZEB_ASSERT_FAILED();
        return;
    }
    std::lock_guard<std::mutex> lock(event->m);
    event->signalled = false;
}

void oshPulseEvent(OSH_EVENT event) {
    if (event == nullptr) {
        ZEB_ASSERT_FAILED();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(event->m);
        ++event->generation;
        event->signalled = false;
    }
    event->cv.notify_all();
}

// ---------------------------------------------------------------------------------------
// Objects

ZEBMutex::ZEBMutex() {
    oshCreateMutex(m_mutex);
}

ZEBMutex::ZEBMutex(const char* /*name*/) {
    oshCreateMutex(m_mutex);
}

ZEBMutex::~ZEBMutex() {
    delete m_mutex;
}

void ZEBMutex::lock() {
    oshWaitMutex(m_mutex);
}

bool ZEBMutex::lockTimeout(int ms) {
    return oshWaitMutexTimeout(m_mutex, ms < 0 ? OSH_INFINITE : static_cast<std::uint32_t>(ms));
}

void ZEBMutex::unlock() {
    oshReleaseMutex(m_mutex);
}

ShellEvent::ShellEvent(const char* /*name*/) {
    oshCreateEvent(m_event);
}

OSH_EVENT GlobalCanSynchEvent() {
    static std::atomic<ShellEvent*> s_event{nullptr};
    return createOnce(s_event, [] { return new ShellEvent("GlobalCanSynchEvent"); }).handle();
}
