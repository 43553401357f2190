#pragma once

#include <memory>
#include <mutex>

namespace zeb::thread {

// How a pool serialises its callers.
class ILockingPolicy {
public:
    virtual void lock() = 0;
    virtual void unlock() = 0;
    virtual ~ILockingPolicy() = default;
};

// A shared, reference-counted critical section: copies lock the same one, and it goes
// with the last holder. The holding thread may enter it again.
class CriticalSection : public ILockingPolicy {
public:
    CriticalSection() : m_section(std::make_shared<std::recursive_mutex>()) {}
    void lock() override { m_section->lock(); }
    void unlock() override { m_section->unlock(); }

private:
    std::shared_ptr<std::recursive_mutex> m_section;
};

// For pools used by one thread only.
class NoLock : public ILockingPolicy {
public:
    void lock() override {}
    void unlock() override {}
};

} // namespace zeb::thread
