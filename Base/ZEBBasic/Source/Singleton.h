#pragma once

#include <atomic>

#include "Base/ZEBBasic/Source/ZEBMutexBase.h"

// The process-wide singleton lock. Every lazily created singleton of the system is
// constructed under it, through createOnce below:
//
//   static std::atomic<Thing*> s_instance{nullptr};
//   return createOnce(s_instance, [] { return new Thing(); });
//
// The slot is tested before locking and again under the lock. Until the node start-up
// installs a mutex the lock functions do nothing (start-up is single-threaded then).

// Installs the process-wide mutex. Installing while one is installed raises an assertion
// and replaces it; installing none raises an assertion (and leaves the lock empty).
void setSingletonMutex(zeb::ZEBMutexBase* mutex);
// The installed mutex, or none.
zeb::ZEBMutexBase* getSingletonMutex();

void lockSingletonMutex();
void unlockSingletonMutex();

// Holds the singleton lock for a scope; unlocks also when construction throws.
class SingletonLock {
public:
    SingletonLock() { lockSingletonMutex(); }
    ~SingletonLock() { unlockSingletonMutex(); }
    SingletonLock(const SingletonLock&) = delete;
    SingletonLock& operator=(const SingletonLock&) = delete;
};

// Creates the object behind `slot` once, under the singleton lock, and returns it. The slot is
// atomic so a thread that finds it set also sees the finished object.
template <class T, class Make> T& createOnce(std::atomic<T*>& slot, Make make) {
    T* p = slot.load(std::memory_order_acquire);
    if (p == nullptr) {
        SingletonLock lock;
        p = slot.load(std::memory_order_relaxed);
        if (p == nullptr) {
            p = make();
            slot.store(p, std::memory_order_release);
        }
    }
    return *p;
}
