#pragma once

#include <cstdint>

namespace zeb::thread {

// A manual-reset operating-system event, for one waiter and one signaller at a time.
class IOsEvent {
public:
    virtual ~IOsEvent() = default;
    virtual void set() = 0;
    virtual void reset() = 0;
    virtual void pulse() = 0;
    virtual void wait() = 0;
    // True when signalled within the time.
    virtual bool waitTimeout(std::uint32_t ms) = 0;
    // True when signalled; does not wait.
    virtual bool poll() = 0;
};

// Hands out OS events for short use (a thread waiting for a reply) and takes them back.
class IOsEventPool {
public:
    virtual ~IOsEventPool() = default;
    virtual IOsEvent* acquire() = 0;
    // The event is reset on its way back.
    virtual void release(IOsEvent* event) = 0;
    virtual std::uint32_t maximumSize() const = 0;
    // Free plus checked-out events.
    virtual std::uint32_t size() const = 0;
    virtual std::uint32_t checkedOutCount() const = 0;
};

} // namespace zeb::thread
