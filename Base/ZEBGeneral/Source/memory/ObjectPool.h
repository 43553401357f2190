#pragma once

// A pool of reusable objects: acquire checks one out (a free one, else a new one up to the
// maximum), release checks it back in after the reset policy has cleaned it. Items are
// created through the creation policy and destroyed through it when the pool goes; the
// pool never shrinks.

#include <algorithm>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>

#include "Base/ZEBBasic/Source/BaseException.h"

namespace zeb::memory {

// A party that waits for an item to come back; told once, then forgotten.
class IObjectPoolWaiter {
public:
    virtual ~IObjectPoolWaiter() = default;
    virtual void itemAvailable() = 0;
};

// Told after every check in while the pool has a free item; a listener that waits for an
// item checks one out inside the call. Listeners stay registered; those served go to the
// back of the list, so that the next check in serves first the ones that were skipped.
class IObjectPoolListener {
public:
    virtual ~IObjectPoolListener() = default;
    virtual void onItemCheckedIn() = 0;
};

// Leaves a returned item as it is.
struct NoReset {
    template <class T> static void reset(T*) {}
};

// Destroys a pooled item through the pool's creation policy.
template <class T, class CreationPolicy> struct PoolItemDeleter {
    void operator()(T* item) const { CreationPolicy::destroy(item); }
};

template <class T, class CreationPolicy, class ResetPolicy, class LockingPolicy> class ObjectPool {
public:
    using ItemPtr = std::shared_ptr<T>;

    ObjectPool(std::uint32_t maximumSize, std::uint32_t initialSize) : m_maximumSize(maximumSize) {
        if (initialSize > maximumSize) {
            throw zeb::assert::AssertLessEqualFailure<unsigned>(__FILE__, __LINE__, "initialSize",
                                                                initialSize, maximumSize);
        }
        for (std::uint32_t i = 0; i < initialSize; ++i) {
            m_free.push_back(create());
        }
    }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;
    virtual ~ObjectPool() = default;

    T* acquire() {
        std::lock_guard<LockingPolicy> lock(m_lock);
        if (!m_free.empty()) {
            m_checkedOut.splice(m_checkedOut.end(), m_free, m_free.begin());
        } else {
            const auto out = static_cast<unsigned>(m_checkedOut.size());
            if (out >= m_maximumSize) {
                throw zeb::assert::AssertLessFailure<unsigned>(__FILE__, __LINE__, "size()", out,
                                                               m_maximumSize);
            }
            m_checkedOut.push_back(create());
        }
        ++m_acquisitions;
        return m_checkedOut.back().get();
    }

    void release(T* item) {
        std::lock_guard<LockingPolicy> lock(m_lock);
        auto it = find(m_checkedOut, item);
        if (it == m_checkedOut.end()) {
            if (find(m_free, item) != m_free.end()) {
                ZEB_THROW(zeb::exception::IllegalStateException, "The item is already checked in.");
            }
            ZEB_THROW(zeb::exception::NoSuchElementException, "The item does not belong to this pool.");
        }
        m_free.splice(m_free.end(), m_checkedOut, it);
        ++m_releases;
        ResetPolicy::reset(item);
        while (!m_free.empty() && !m_waiting.empty()) {
            IObjectPoolWaiter* waiter = m_waiting.front();
            m_waiting.pop_front();
            waiter->itemAvailable();
        }
        notifyListeners();
    }

    T* checkOut() { return acquire(); }
    void checkIn(T* item) { release(item); }

    void addListener(IObjectPoolListener* listener) {
        std::lock_guard<LockingPolicy> lock(m_lock);
        m_listeners.push_back(listener);
    }
    // The first entry equal to the listener; nothing when it is absent.
    void removeListener(IObjectPoolListener* listener) {
        std::lock_guard<LockingPolicy> lock(m_lock);
        auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
        if (it != m_listeners.end()) {
            m_listeners.erase(it);
        }
    }

    // Tells the waiter once when an item has come back.
    void addWaiter(IObjectPoolWaiter* waiter) {
        std::lock_guard<LockingPolicy> lock(m_lock);
        m_waiting.push_back(waiter);
    }

    std::uint32_t maximumSize() const { return m_maximumSize; }
    // Free plus checked-out items: the high-water mark of items ever needed at once.
    std::uint32_t size() const {
        std::lock_guard<LockingPolicy> lock(m_lock);
        return static_cast<std::uint32_t>(m_free.size() + m_checkedOut.size());
    }
    std::uint32_t checkedOutCount() const {
        std::lock_guard<LockingPolicy> lock(m_lock);
        return static_cast<std::uint32_t>(m_checkedOut.size());
    }

private:
    // Under the lock (recursive, so a listener may check out).
    void notifyListeners() {
        auto it = m_listeners.begin();
        std::size_t called = 0;
        while (it != m_listeners.end() && !m_free.empty()) {
            IObjectPoolListener* listener = *it;
            ++it;
            ++called;
            listener->onItemCheckedIn();
        }
        if (it != m_listeners.end() && called > 0) {
            // The served ones follow the others, in their previous order.
            m_listeners.splice(m_listeners.end(), m_listeners, m_listeners.begin(), it);
        }
    }

    static ItemPtr create() {
        return ItemPtr(CreationPolicy::create(), PoolItemDeleter<T, CreationPolicy>());
    }
    static typename std::list<ItemPtr>::iterator find(std::list<ItemPtr>& items, const T* item) {
        return std::find_if(items.begin(), items.end(), [item](const ItemPtr& p) { return p.get() == item; });
    }

    std::uint32_t m_maximumSize;
    std::list<ItemPtr> m_free;
    std::list<ItemPtr> m_checkedOut;
    mutable LockingPolicy m_lock;
    std::list<IObjectPoolWaiter*> m_waiting;
    std::list<IObjectPoolListener*> m_listeners;
    std::uint32_t m_acquisitions = 0;
    std::uint32_t m_releases = 0;
};

} // namespace zeb::memory
