#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>

#include "Base/ZEBBasic/Source/memory/LockingPolicy.h"

namespace zeb::memory {

// A counting semaphore without an upper limit, so that a long burst of queued elements
// never loses a count.
class Semaphore {
public:
    Semaphore() = default;
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;
    void release() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_count;
        }
        m_cv.notify_one();
    }
    void wait() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait(lock, [this] { return m_count > 0; });
        --m_count;
    }
    bool wait(std::uint32_t ms) {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_cv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_count > 0; })) {
            return false;
        }
        --m_count;
        return true;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    unsigned long m_count = 0;
};

// A list guarded by a lock whose reader blocks on a semaphore while it is empty: one count
// of the semaphore per queued element.
template <class T, class Lock = zeb::thread::CriticalSection, class Signal = Semaphore> class ProtectedQueue {
public:
    void put(const T& value) {
        m_lock.lock();
        m_items.push_back(value);
        m_lock.unlock();
        m_signal.release();
    }
    // Waits while the queue is empty.
    T get() {
        m_signal.wait();
        m_lock.lock();
        T value = m_items.front();
        m_items.pop_front();
        m_lock.unlock();
        return value;
    }
    // False when nothing came within ms milliseconds.
    bool get(T& out, std::uint32_t ms) {
        if (!m_signal.wait(ms)) {
            return false;
        }
        m_lock.lock();
        out = m_items.front();
        m_items.pop_front();
        m_lock.unlock();
        return true;
    }
    int count() {
        m_lock.lock();
        const int n = static_cast<int>(m_items.size());
        m_lock.unlock();
        return n;
    }

private:
    Lock m_lock;
    Signal m_signal;
    std::list<T> m_items;
};

} // namespace zeb::memory
