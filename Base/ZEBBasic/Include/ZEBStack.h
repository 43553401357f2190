#pragma once

#include "Base/ZEBBasic/Include/ZEBList.h"

// Last in, first out over a recycling list. No locking.
template <class T> class ZEBStack {
public:
    virtual ~ZEBStack() = default;

    void push(const T& value) { m_items.pushBack(value); }
    bool pop(T& value) {
        auto* tail = m_items.tail();
        if (tail == nullptr) {
            return false;
        }
        value = tail->value;
        m_items.popBack();
        return true;
    }
    bool pop() { return m_items.popBack(); }
    // The top item; false when empty.
    bool top(T& value) const {
        auto* tail = m_items.tail();
        if (tail == nullptr) {
            return false;
        }
        value = tail->value;
        return true;
    }
    T* top() {
        auto* tail = m_items.tail();
        return tail != nullptr ? &tail->value : nullptr;
    }
    bool isEmpty() const { return m_items.isEmpty(); }
    int count() const { return m_items.count(); }
    void clear() { m_items.clear(); }

private:
    ZEBList<T> m_items;
};
