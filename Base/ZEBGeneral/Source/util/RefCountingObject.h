#pragma once

#include <atomic>
#include <cstdint>

namespace zeb::util {

// Counts with atomic increments and decrements: pointers may be copied and dropped in
// several threads at once.
struct MultiThread {
    using Counter = std::atomic<std::int32_t>;
    // Both give the new value.
    static std::int32_t increment(Counter& c) { return c.fetch_add(1, std::memory_order_relaxed) + 1; }
    static std::int32_t decrement(Counter& c) { return c.fetch_sub(1, std::memory_order_acq_rel) - 1; }
    static std::int32_t value(const Counter& c) { return c.load(std::memory_order_acquire); }
};

// Counts with plain arithmetic, for objects of one thread.
struct SingleThread {
    using Counter = std::int32_t;
    static std::int32_t increment(Counter& c) { return ++c; }
    static std::int32_t decrement(Counter& c) { return --c; }
    static std::int32_t value(const Counter& c) { return c; }
};

// Base of reference-counted objects. The count starts at 0 and is never copied: a copy is
// a new object nobody refers to yet.
template <class ThreadingPolicy> class RefCountingObject {
public:
    RefCountingObject() : m_refCount(0) {}
    RefCountingObject(const RefCountingObject&) : m_refCount(0) {}
    RefCountingObject& operator=(const RefCountingObject&) { return *this; }
    virtual ~RefCountingObject() = default;

    std::int32_t addRef() { return ThreadingPolicy::increment(m_refCount); }
    // The count after the decrement; the caller that sees 0 deletes the object.
    std::int32_t releaseRef() { return ThreadingPolicy::decrement(m_refCount); }
    std::int32_t refCount() const { return ThreadingPolicy::value(m_refCount); }

private:
    typename ThreadingPolicy::Counter m_refCount;
};

// Increment hook for classes whose RefCountingObject base comes first.
template <class ThreadingPolicy> void addRefCountedRef(RefCountingObject<ThreadingPolicy>* object) {
    object->addRef();
}

} // namespace zeb::util
