#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "Base/Hw/Posix/ShellEvent.h"
#include "Base/ZEBBasic/Source/memory/LockingPolicy.h"
#include "Base/ZEBGeneral/Source/memory/ObjectPool.h"
#include "Base/ZEBGeneral/Source/thread/IOsEvent.h"

namespace zeb::thread {

namespace detail {

// An IOsEvent over a shell event (manual reset, created clear).
class OsEventAdapter : public IOsEvent {
public:
    OsEventAdapter() : m_event("OsEventAdapter") {}
    void set() override { m_event.set(); }
    void reset() override { m_event.reset(); }
    void pulse() override { m_event.pulse(); }
    void wait() override { m_event.wait(); }
    bool waitTimeout(std::uint32_t ms) override { return m_event.waitTimeout(ms); }
    bool poll() override { return m_event.poll(); }

private:
    ShellEvent m_event;
};

struct EventCreationPolicy {
    static IOsEvent* create() { return new OsEventAdapter(); }
    static void destroy(IOsEvent* event) { delete event; }
};

struct EventResetPolicy {
    static void reset(IOsEvent* pEvent);
};

using OsEventPoolImpl =
    zeb::memory::ObjectPool<IOsEvent, EventCreationPolicy, EventResetPolicy, CriticalSection>;

} // namespace detail

class OsEventPool : public IOsEventPool {
public:
    // Throws AssertLessEqualFailure when initialSize exceeds maximumSize.
    OsEventPool(std::uint32_t maximumSize, std::uint32_t initialSize);
    // More than maximumSize events out at once: AssertLessFailure.
    IOsEvent* acquire() override;
    // A second release: IllegalStateException; an event of another pool: NoSuchElementException.
    void release(IOsEvent* event) override;
    std::uint32_t maximumSize() const override;
    std::uint32_t size() const override;
    std::uint32_t checkedOutCount() const override;

private:
    std::unique_ptr<detail::OsEventPoolImpl> m_impl;
};

// The process-wide pool of the event dispatchers: at most 1000 events, 2 made up front.
class SingletonOsEventPool {
public:
    static constexpr std::uint32_t kMaximumSize = 1000;
    static constexpr std::uint32_t kInitialSize = 2;
    // Created on first use under the singleton lock, never destroyed.
    static IOsEventPool& instance();
};

// Takes an event from a pool for a scope and gives it back at its end.
class PooledOsEvent {
public:
    explicit PooledOsEvent(IOsEventPool& pool) : m_pool(pool), m_event(pool.acquire()) {}
    ~PooledOsEvent() { m_pool.release(m_event); }
    PooledOsEvent(const PooledOsEvent&) = delete;
    PooledOsEvent& operator=(const PooledOsEvent&) = delete;
    IOsEvent& operator*() const { return *m_event; }
    IOsEvent* operator->() const { return m_event; }
    IOsEvent* get() const { return m_event; }

private:
    IOsEventPool& m_pool;
    IOsEvent* m_event;
};

} // namespace zeb::thread
