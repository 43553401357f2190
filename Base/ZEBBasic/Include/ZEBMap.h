#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Include/ZEBVector.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"

// Map of fixed capacity kept as a sorted key index over a value vector. Values never move;
// only the index entries are kept in key order. Lookup is a binary search, insertion one
// insertion-sort pass. A full map or a map of capacity 0 raises an assertion and hands out
// the spare value. No locking.
template <class K, class V> class ZEBMap : public ZEBVector<V> {
public:
    struct Entry {
        K key{};
        std::int32_t valueIndex = 0;
    };

    ZEBMap() = default;
    explicit ZEBMap(int n) : ZEBVector<V>(n, V{}) {
        if (n > 0) {
            m_index = new Entry[n];
        }
    }
    ZEBMap(const ZEBMap& other) : ZEBVector<V>() { *this = other; }
    ZEBMap& operator=(const ZEBMap& other) {
        if (this != &other) {
            reserve(other.capacity());
            m_count = other.m_count;
            for (int i = 0; i < m_count; ++i) {
                m_index[i] = other.m_index[i];
                this->data()[i] = other.data()[i];
            }
            m_spareValue = other.m_spareValue;
        }
        return *this;
    }
    ~ZEBMap() override {
        delete[] m_index;
        m_index = nullptr;
    }

    int capacity() const { return ZEBVector<V>::size(); }
    int count() const { return m_count; }

    // Empties the map and makes room for n entries (fresh arrays only when growing).
    void reserve(int n) {
        if (n < 0) {
            ZEB_ASSERT_VALUE(n);
            n = 0;
        }
        if (ZEBVector<V>::capacity() < n) {
            delete[] m_index;
            m_index = nullptr;
            ZEBVector<V>::resizeDiscarding(n);
            m_index = new Entry[n];
        } else {
            ZEBVector<V>::resizeDiscarding(n);
        }
        m_count = 0;
    }

    bool findIndex(const K& key, int& position) const {
        if (m_count <= 0) {
            return false;
        }
        int lo = 0;
        int hi = m_count - 1;
        int mid = hi / 2;
        while (!(m_index[mid].key == key)) {
            if (!(key < m_index[mid].key)) {
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
            if (hi < lo) {
                return false;
            }
            mid = (lo + hi) / 2;
        }
        position = mid;
        return true;
    }

    V& findOrInsert(const K& key) {
        if (capacity() <= 0) {
            ZEB_ASSERT_FAILED();
            return m_spareValue;
        }
        int position = 0;
        if (findIndex(key, position)) {
            return this->data()[m_index[position].valueIndex];
        }
        if (m_count >= capacity()) {
            ZEB_ASSERT_FAILED();
            return m_spareValue;
        }
        int i = m_count;
        m_index[i].key = key;
        m_index[i].valueIndex = m_count;
        ++m_count;
        while (i > 0 && m_index[i].key < m_index[i - 1].key) {
            Entry tmp = m_index[i];
            m_index[i] = m_index[i - 1];
            m_index[i - 1] = tmp;
            --i;
        }
        return this->data()[m_count - 1];
    }

    // False when the map is full or has no capacity; nothing is stored then.
    bool insert(const K& key, const V& value) {
        if (capacity() <= 0) {
            ZEB_ASSERT_FAILED();
            return false;
        }
        int position = 0;
        if (!findIndex(key, position) && m_count >= capacity()) {
            ZEB_ASSERT_FAILED();
            return false;
        }
        findOrInsert(key) = value;
        return true;
    }

    bool find(const K& key, V& out) const {
        int position = 0;
        if (!findIndex(key, position)) {
            return false;
        }
        out = this->data()[m_index[position].valueIndex];
        return true;
    }

    bool contains(const K& key) const {
        int position = 0;
        return findIndex(key, position);
    }

    // Removes the key's entry. The freed value slot is taken over by the last inserted value
    // so that the used slots stay 0..count-1.
    bool remove(const K& key) {
        int position = 0;
        if (!findIndex(key, position)) {
            return false;
        }
        int freed = m_index[position].valueIndex;
        for (int i = position; i < m_count - 1; ++i) {
            m_index[i] = m_index[i + 1];
        }
        --m_count;
        if (freed != m_count) {
            this->data()[freed] = this->data()[m_count];
            for (int i = 0; i < m_count; ++i) {
                if (m_index[i].valueIndex == m_count) {
                    m_index[i].valueIndex = freed;
                    break;
                }
            }
        }
        return true;
    }

    void clear() { m_count = 0; }

    // Iteration in key order over positions 0..count-1.
    const K& keyAt(int position) const {
        if (position < 0 || position >= m_count) {
            ZEB_ASSERT_VALUE(position);
            return m_spareKey;
        }
        return m_index[position].key;
    }
    V& valueAt(int position) {
        if (position < 0 || position >= m_count) {
            ZEB_ASSERT_VALUE(position);
            return m_spareValue;
        }
        return this->data()[m_index[position].valueIndex];
    }
    const V& valueAt(int position) const {
        if (position < 0 || position >= m_count) {
            ZEB_ASSERT_VALUE(position);
            return m_spareValue;
        }
        return this->data()[m_index[position].valueIndex];
    }
    std::int32_t valueIndexAt(int position) const {
        if (position < 0 || position >= m_count) {
            ZEB_ASSERT_VALUE(position);
            return -1;
        }
        return m_index[position].valueIndex;
    }

private:
    V m_spareValue{};
    K m_spareKey{};
    Entry* m_index = nullptr;
    std::int32_t m_count = 0;
};

// A map that can also be searched by value.
template <class K, class V> class ZEBMapRL : public ZEBMap<K, V> {
public:
    using ZEBMap<K, V>::ZEBMap;
    ZEBMapRL() = default;

    // The key of the first entry in key order whose value equals value (a linear walk).
    bool findKey(const V& value, K& key) const {
        for (int i = 0; i < this->count(); ++i) {
            if (this->valueAt(i) == value) {
                key = this->keyAt(i);
                return true;
            }
        }
        return false;
    }
};
