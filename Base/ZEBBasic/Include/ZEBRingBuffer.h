#pragma once

// Fixed ring of n items in n + 1 slots (one slot always stays free to tell full from
// empty). Full and empty are reported through the results. No locking.
template <class T> class ZEBRingBuffer {
public:
    explicit ZEBRingBuffer(int n) {
        int slots = (n > 0 ? n : 0) + 1;
        m_slots = new T[slots];
        m_begin = m_slots;
        m_end = m_slots + slots;
        m_write = m_begin;
        m_read = m_end - 1;
    }
    ZEBRingBuffer(const ZEBRingBuffer&) = delete;
    ZEBRingBuffer& operator=(const ZEBRingBuffer&) = delete;
    virtual ~ZEBRingBuffer() { delete[] m_slots; }

    bool push(const T& item) {
        if (m_write == m_read) {
            return false;
        }
        *m_write = item;
        m_write = next(m_write);
        return true;
    }

    bool pop(T& item) {
        T* slot = next(m_read);
        if (slot == m_write) {
            return false;
        }
        m_read = slot;
        item = *slot;
        return true;
    }

    bool isEmpty() const { return next(m_read) == m_write; }
    bool isFull() const { return m_write == m_read; }

private:
    T* next(T* p) const { return p + 1 == m_end ? m_begin : p + 1; }

    T* m_slots = nullptr;
    T* m_begin = nullptr;
    T* m_end = nullptr;
    T* m_write = nullptr;
    T* m_read = nullptr;
};
