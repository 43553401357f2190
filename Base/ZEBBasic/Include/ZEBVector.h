#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/AssertHandler.h"

// Array of fixed size with a spare element: an out-of-range access raises an assertion and
// hands out the spare, so a write through it is lost instead of corrupting memory.
// No locking.
template <class T> class ZEBVector {
public:
    ZEBVector() = default;
    ZEBVector(int n, const T& fill) {
        if (n > 0) {
            m_elements = new T[n];
            m_size = m_capacity = n;
            for (int i = 0; i < n; ++i) {
                m_elements[i] = fill;
            }
        }
    }
    ZEBVector(const ZEBVector& other) : m_spare(other.m_spare) {
        if (other.m_size > 0) {
            m_elements = new T[other.m_size];
            m_size = m_capacity = other.m_size;
            for (int i = 0; i < m_size; ++i) {
                m_elements[i] = other.m_elements[i];
            }
        }
    }
    ZEBVector& operator=(const ZEBVector& other) {
        if (this != &other) {
            resizeDiscarding(other.m_size);
            for (int i = 0; i < m_size; ++i) {
                m_elements[i] = other.m_elements[i];
            }
            m_spare = other.m_spare;
        }
        return *this;
    }
    virtual ~ZEBVector() { destroy(); }

    T& at(int i) {
        if (i < 0 || i >= m_size) {
            ZEB_ASSERT_VALUE(i);
            return m_spare;
        }
        return m_elements[i];
    }
    const T& at(int i) const {
        if (i < 0 || i >= m_size) {
            ZEB_ASSERT_VALUE(i);
            return m_spare;
        }
        return m_elements[i];
    }
    T& operator[](int i) { return at(i); }
    const T& operator[](int i) const { return at(i); }

    // Old contents are lost when the array has to grow.
    void resizeDiscarding(int n) {
        if (n < 0) {
            ZEB_ASSERT_VALUE(n);
            n = 0;
        }
        if (m_capacity < n) {
            delete[] m_elements;
            m_elements = nullptr;
            m_capacity = 0;
            m_size = 0;
            m_elements = new T[n];
            m_capacity = n;
        }
        m_size = n;
    }

    int size() const { return m_size; }
    int capacity() const { return m_capacity; }
    T* data() { return m_elements; }
    const T* data() const { return m_elements; }
    T* begin() { return m_elements; }
    T* end() { return m_elements + m_size; }
    const T* begin() const { return m_elements; }
    const T* end() const { return m_elements + m_size; }
    T& spare() { return m_spare; }

protected:
    virtual void destroy() {
        delete[] m_elements;
        m_elements = nullptr;
        m_size = m_capacity = 0;
    }

private:
    T m_spare{};
    T* m_elements = nullptr;
    std::int32_t m_size = 0;
    std::int32_t m_capacity = 0;
};

// A distinct vector type with its base's behaviour.
template <class T> class ZEBVectorRL : public ZEBVector<T> {
public:
    using ZEBVector<T>::ZEBVector;
    ZEBVectorRL() = default;
};
