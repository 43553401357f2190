#pragma once

namespace zeb {

// The framework's abstract lock object. Lower layers (the singleton lock, pools) hold one
// through this interface so that they need not know the platform's mutex.
// A mutex may be locked again by the thread that holds it; each lock needs its unlock.
class ZEBMutexBase {
public:
    virtual void lock() = 0;
    // True only when the mutex was taken within ms milliseconds.
    virtual bool lockTimeout(int ms) = 0;
    virtual void unlock() = 0;
    virtual ~ZEBMutexBase() = default;
};

} // namespace zeb
