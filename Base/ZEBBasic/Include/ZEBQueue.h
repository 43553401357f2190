#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Include/IQueue.h"
#include "Base/ZEBBasic/Include/ZEBList.h"

// FIFO over a recycling list, optionally bounded. A bounded queue either refuses a put
// when full or, with dropOldest, discards the oldest item first. No locking.
template <class T> class ZEBQueue : public zeb::util::IQueue<T> {
public:
    ZEBQueue() = default;
    ZEBQueue(int capacity, bool dropOldest)
        : m_capacity(capacity), m_dropOldest(dropOldest ? 1 : 0), m_bounded(1) {}

    void clear() override { m_items.clear(); }

    bool put(const T& item) override {
        if (m_bounded != 0 && m_items.count() >= m_capacity) {
            // A capacity of 0 or less holds nothing, also when dropping.
            if (m_dropOldest == 0 || m_capacity <= 0) {
                return false;
            }
            m_items.popFront();
        }
        m_items.pushBack(item);
        return true;
    }

    bool get(T& item) override {
        auto* head = m_items.head();
        if (head == nullptr) {
            return false;
        }
        item = head->value;
        m_items.popFront();
        return true;
    }

    bool isEmpty() const override { return m_items.isEmpty(); }
    int count() const override { return m_items.count(); }
    int capacity() const override { return m_capacity; }
    bool isBounded() const override { return m_bounded != 0; }

private:
    std::int32_t m_capacity = 0;
    std::uint8_t m_dropOldest = 0;
    std::uint8_t m_bounded = 0;
    ZEBList<T> m_items;
};
